#pragma once

class QCoreApplication;

namespace app {

// Loads Qt's own Chinese translations (qtbase_zh_CN from the translations folder of the Qt the
// program runs on; Debian ships them in qt6-translations-l10n), so that the standard dialogs and
// buttons (打开, 保存, 取消, the file dialog's labels) read as the rest of the program. The
// translators belong to the application. Returns how many were loaded: 0 when none is installed,
// and the standard dialogs then stay in English.
int InstallQtTranslations(QCoreApplication& application);

}  // namespace app
