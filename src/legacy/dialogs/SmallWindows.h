#pragma once
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

// The rules of the small older windows without the windows: the login's password check, the
// tip of the day's file, picker and start-up switch, the picture viewer's placing and the wait
// window's bar.
namespace legacy {

// ---- Login

// The setting that holds the accepted password of 用户登录 as a salted hash, under the program's
// settings key; no password is built in.
inline const QString kLoginPasswordValue = QStringLiteral("LoginPassword");

// A salted hash of a password as the setting keeps it ("pbkdf2-sha256$<iterations>$<salt>$<key>",
// salt and key in hex); every call draws a new salt.
QString LoginPasswordHash(const QString& password);
// The typed password against the kept hash, exactly (case and every character count). While no
// hash is kept only the empty password is accepted; a hash that cannot be read accepts nothing.
bool LoginPasswordMatches(const QString& kept, const QString& typed);
// The kept hash of the settings ("" when none), and the password to accept from now on ("" takes
// the setting away).
QString KeptLoginPassword();
bool SetLoginPassword(const QString& password);

// ---- Tip of the day

inline const QString kTipFileName = QStringLiteral("TIPOFDAY.TXT");
// The per-user start-up switch: key "Options" under the program's settings key.
inline const QString kTipSwitchValue = QStringLiteral("在启动时显示提示");

// The tips of a file in code page 936, one per line (an empty line too); nothing for an empty
// path or a missing file (found false).
QStringList ReadTips(const QString& path, bool* found);
// The number of the tip for a random number from 0 up to 1: every tip from 1 to count alike.
int PickTip(double random, int count);
// The text shown when the tip file cannot be read.
QString MissingTipsText();
// The switch's text: on when missing or not a whole number; off only for 0.
bool TipSwitchOn(const QString* text);
bool TipsAtStartup();
void SetTipsAtStartup(bool on);

// ---- Picture viewer

// The viewer's frame (twips) for a picture of the size given beside a main window of that width:
// the picture plus 30 wide and 200 high, at the top, 200 from the main window's right edge.
QRect ViewerFrame(QSize pictureTwips, int mainWidthTwips);

// ---- Wait window

// The bar's next value: one more up to the maximum, then 1 again.
int NextBarValue(int value, int maximum);

}  // namespace legacy
