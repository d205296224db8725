#pragma once
#include <QDialog>
#include <QList>
#include <QMap>

class QComboBox;
class QLineEdit;
class QSpinBox;

// The system settings dialog over table SetInfo: one line per setting, edited as the setting's
// kind says (a number, a text, a choice among its SetInfoKey entries, a folder). Settings 2, 8, 9
// and 13, which nothing reads, are shown but not editable. OK writes the changed settings back and
// applies the display formats again.
class frmSystemSet : public QDialog {
    Q_OBJECT
public:
    explicit frmSystemSet(QWidget* parent = nullptr);

    // The settings shown, by ID.
    QList<int> settingIds() const;
    QWidget* editorFor(int id) const;
    // The value the dialog holds for a setting (a choice gives its code).
    QString valueText(int id) const;
    void setValueText(int id, const QString& value);
    // The settings whose value differs from the one held in memory.
    QMap<int, QString> changedValues() const;

public slots:
    // Writes the changed settings; on success closes the dialog with Accepted. A failure is
    // shown and the dialog stays open. Returns whether the settings were written.
    bool Save();

private:
    struct Row {
        int id = 0;
        int kind = 0;
        QWidget* editor = nullptr;
        QLineEdit* line = nullptr;
        QComboBox* choice = nullptr;
        QSpinBox* number = nullptr;
    };
    const Row* row(int id) const;
    QList<Row> m_rows;
};
