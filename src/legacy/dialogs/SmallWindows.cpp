#include "legacy/dialogs/SmallWindows.h"

#include <QFile>
#include <QRandomGenerator>
#include <QStringDecoder>

#include "platform/db/PasswordHash.h"
#include "platform/system/Registry.h"
#include "startup/StartupState.h"

namespace legacy {

namespace {

const QString kScheme = QStringLiteral("pbkdf2-sha256");
constexpr int kIterations = 100000;
constexpr int kSaltBytes = 16;
constexpr int kKeyBytes = 32;

QString optionsKey()
{
    return modStart::kSettingsKey + QStringLiteral("\\Options");
}

}  // namespace

QString LoginPasswordHash(const QString& password)
{
    QByteArray salt(kSaltBytes, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(salt.data()), kSaltBytes / 4);
    const QByteArray key = db::pbkdf2Sha256(password.toUtf8(), salt, kIterations, kKeyBytes);
    return QStringLiteral("%1$%2$%3$%4")
        .arg(kScheme)
        .arg(kIterations)
        .arg(QString::fromLatin1(salt.toHex()), QString::fromLatin1(key.toHex()));
}

bool LoginPasswordMatches(const QString& kept, const QString& typed)
{
    if (kept.isEmpty())
        return typed.isEmpty();
    const QStringList parts = kept.split(QLatin1Char('$'));
    if (parts.size() != 4 || parts[0] != kScheme)
        return false;
    bool ok = false;
    const int iterations = parts[1].toInt(&ok);
    if (!ok || iterations < 1 || iterations > 10'000'000)
        return false;
    const QByteArray salt = QByteArray::fromHex(parts[2].toLatin1());
    const QByteArray key = QByteArray::fromHex(parts[3].toLatin1());
    if (salt.isEmpty() || key.isEmpty())
        return false;
    return db::sameKeyBytes(db::pbkdf2Sha256(typed.toUtf8(), salt, iterations, int(key.size())), key);
}

QString KeptLoginPassword()
{
    QString value;
    sys::registry::readString(modStart::kSettingsKey, kLoginPasswordValue, value);
    return value;
}

bool SetLoginPassword(const QString& password)
{
    if (password.isEmpty())
        return sys::registry::deleteValue(modStart::kSettingsKey, kLoginPasswordValue) || KeptLoginPassword().isEmpty();
    return sys::registry::writeString(modStart::kSettingsKey, kLoginPasswordValue, LoginPasswordHash(password));
}

QStringList ReadTips(const QString& path, bool* found)
{
    *found = false;
    if (path.isEmpty())
        return {};
    QFile file(path);
    if (!file.exists() || !file.open(QIODevice::ReadOnly))
        return {};
    *found = true;
    QStringDecoder decoder("GB18030");
    QString text = decoder(file.readAll());
    if (text.isEmpty())
        return {};
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // A line break ends a line; the text after the last one is a line of its own when it is there.
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    return text.split(QLatin1Char('\n'));
}

int PickTip(double random, int count)
{
    return int(random * count + 1);
}

QString MissingTipsText()
{
    return QStringLiteral("文件 ") + kTipFileName + QStringLiteral(" 没有被找到吗? ") + QStringLiteral("\n\n") +
           QStringLiteral("创建文本文件名为 ") + kTipFileName + QStringLiteral(" 使用记事本每行写一条提示。 ") +
           QStringLiteral("然后将它存放在应用程序所在的目录 ");
}

bool TipSwitchOn(const QString* text)
{
    if (!text)
        return true;
    bool ok = false;
    const long long value = text->trimmed().toLongLong(&ok);
    return !ok || value != 0;
}

bool TipsAtStartup()
{
    QString value;
    return TipSwitchOn(sys::registry::readString(optionsKey(), kTipSwitchValue, value) ? &value : nullptr);
}

void SetTipsAtStartup(bool on)
{
    sys::registry::writeString(optionsKey(), kTipSwitchValue, on ? QStringLiteral("1") : QStringLiteral("0"));
}

QRect ViewerFrame(QSize pictureTwips, int mainWidthTwips)
{
    const int width = pictureTwips.width() + 30;
    const int height = pictureTwips.height() + 200;
    return {mainWidthTwips - width - 200, 0, width, height};
}

int NextBarValue(int value, int maximum)
{
    return maximum > value ? value + 1 : 1;
}

}  // namespace legacy
