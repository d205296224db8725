/*
 * Tests calling an object's procedures by name: app::CallByName, GetByName and HasProcedure look
 * at the window itself first and then at the parts its procedureParts() returns, in list order.
 * The fake window and its two parts write to one shared log, so a test sees which object answered
 * and not just that a call succeeded. A call that finds no match throws AppError and leaves the
 * log untouched.
 */
#include "app/CallByName.h"

#include "foundation/AppError.h"

#include <QList>
#include <QObject>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

// A part of a window: procedures the window hands on to it.
class FakePart : public QObject {
    Q_OBJECT
public:
    explicit FakePart(QStringList& log, QString name) : m_log(log), m_name(std::move(name)) {}

public slots:
    int Twice(int n)
    {
        m_log << m_name + QStringLiteral(".Twice");
        return 2 * n;
    }
    void Shared() { m_log << m_name + QStringLiteral(".Shared"); }
    QString Caption() { return m_name; }

private:
    QStringList& m_log;
    QString m_name;
};

// A window that keeps some procedures itself and hands its parts out by procedureParts().
class FakeWindow : public QObject {
    Q_OBJECT
public:
    // Both parts hold a reference to log, so log has to stay declared ahead of them: members are
    // built in declaration order and destroyed in reverse.
    FakeWindow() : first(log, QStringLiteral("first")), second(log, QStringLiteral("second")) {}

    Q_INVOKABLE QList<QObject*> procedureParts() const
    {
        // The list order decides who answers: both parts have Twice, and the test expects the call
        // to land on first.
        return {const_cast<FakePart*>(&first), const_cast<FakePart*>(&second)};
    }

    QStringList log;
    FakePart first;
    FakePart second;

public slots:
    void Shared() { log << QStringLiteral("window.Shared"); }
};

// A window without parts.
class PlainWindow : public QObject {
    Q_OBJECT
public slots:
    void Own() {}
};

TEST(CallByNameTest, AProcedureTheWindowLacksIsCalledOnItsFirstPartThatHasIt)
{
    FakeWindow window;
    EXPECT_EQ(app::CallByName(&window, "Twice", {QStringLiteral("21")}).toInt(), 42);  // the argument converted
    EXPECT_EQ(window.log, QStringList{QStringLiteral("first.Twice")});
    EXPECT_EQ(app::GetByName(&window, "Caption").toString(), QStringLiteral("first"));
    EXPECT_TRUE(app::HasProcedure(&window, "Twice"));
}

TEST(CallByNameTest, TheWindowsOwnProcedureComesBeforeItsPartsOfTheSameName)
{
    FakeWindow window;
    app::CallByName(&window, "Shared");
    EXPECT_EQ(window.log, QStringList{QStringLiteral("window.Shared")});
}

TEST(CallByNameTest, AProcedureNeitherTheWindowNorAPartHasIsNotSupported)
{
    FakeWindow window;
    PlainWindow plain;
    // The cases fail for different reasons (unknown name, wrong argument count, no parts to ask),
    // yet all must raise the same error number.
    const struct {
        QObject* target;
        QByteArray procedure;
        QVariantList arguments;
    } cases[] = {
        {&window, "Missing", {}},
        {&window, "Twice", {1, 2}},  // no procedure of that name takes two
        {&plain, "Twice", {1}},      // a window without parts
    };
    for (const auto& c : cases) {
        try {
            app::CallByName(c.target, c.procedure, c.arguments);
            ADD_FAILURE() << c.procedure.constData() << " was called";
        } catch (const AppError& e) {
            EXPECT_EQ(e.number(), 438) << c.procedure.constData();
        }
    }
    EXPECT_TRUE(window.log.isEmpty());
    EXPECT_FALSE(app::HasProcedure(&window, "Missing"));
    EXPECT_FALSE(app::HasProcedure(&plain, "Twice"));
    EXPECT_TRUE(app::HasProcedure(&plain, "Own"));
}

}  // namespace

#include "CallByNameTest.moc"
