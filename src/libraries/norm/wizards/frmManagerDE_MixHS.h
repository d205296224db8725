#pragma once
#include <QDialog>
#include <QVariant>

#include "libraries/norm/wizards/MixChoice.h"

class QListWidget;
class QPushButton;

// 标号换算: the mixes one norm may be switched to, at most four, chosen from all mix materials of
// the norm system and stored in D_ZH on 确定. 取消, Esc and the close box store nothing. The lists'
// rules and the save are normwiz::MixChoice's. Its inputs are set as properties before it is
// shown; GetFormUnloadState reads "Sure" after a save, else "Cancel".
class frmManagerDE_MixHS : public QDialog {
    Q_OBJECT
    Q_PROPERTY(QVariant GetConnection READ getConnection WRITE setGetConnection)
    Q_PROPERTY(qlonglong GetDMID READ getDMID WRITE setGetDMID)
    Q_PROPERTY(QString GetSystemCode READ getSystemCode WRITE setGetSystemCode)
    Q_PROPERTY(QString GetFormUnloadState READ formUnloadState)

public:
    explicit frmManagerDE_MixHS(QWidget* parent = nullptr);

    // The norm system's connection: a db::Connection pointer carried as void*.
    QVariant getConnection() const { return m_conn; }
    void setGetConnection(const QVariant& v) { m_conn = v; }
    qlonglong getDMID() const { return m_dmId; }
    void setGetDMID(qlonglong v) { m_dmId = v; }
    QString getSystemCode() const { return m_systemCode; }
    void setGetSystemCode(const QString& v) { m_systemCode = v; }
    QString formUnloadState() const { return m_state; }

    // Reads the lists (done by the first showing). False, after the message, when they cannot be
    // read; the dialog then closes.
    bool load();
    const normwiz::MixChoice& choice() const { return m_choice; }

    QListWidget* lstAll() const { return m_all; }
    QListWidget* lstSelect() const { return m_select; }
    QPushButton* cmdAdd() const { return m_add; }
    QPushButton* cmdDel() const { return m_del; }
    QPushButton* cmdAddAll() const { return m_clear; }
    QPushButton* cmdSure() const { return m_sure; }
    QPushButton* cmdCancel() const { return m_cancel; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void showChosen(int current);
    void add();
    void remove();
    void sure();
    int px(int twips) const;

    QVariant m_conn;
    qlonglong m_dmId = 0;
    QString m_systemCode;
    QString m_state = QStringLiteral("Cancel");
    bool m_loaded = false;
    normwiz::MixChoice m_choice;
    QListWidget* m_all = nullptr;
    QListWidget* m_select = nullptr;
    QPushButton* m_add = nullptr;
    QPushButton* m_del = nullptr;
    QPushButton* m_clear = nullptr;
    QPushButton* m_sure = nullptr;
    QPushButton* m_cancel = nullptr;
};
