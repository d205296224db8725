/*
 * Reports the progress of reading an Access file in the shared frmProcess window. The first step
 * of a read saves what the window was showing and takes it over, later steps move the bar, and
 * finished puts the saved state back, so a caller's own progress display survives a nested read.
 */
#include "app/AccessReadWindow.h"

#include <QFileInfo>

#include "platform/db/jet/ExchangeDb.h"
#include "platform/ui/frmProcess.h"

namespace app {

namespace {

class AccessReadWindow : public db::AccessReadProgress {
public:
    void step(const QString& path, qint64 done, qint64 total) override
    {
        ui::frmProcess& window = ui::frmProcess::instance();
        if (!m_showing) {
            m_showing = true;
            // The state has to be captured before SetTip and SetProcess overwrite it. A hidden bar
            // is stored as maximum 0.
            m_before = {window.tip(), window.image(), window.isProgressShown() ? window.progressMaximum() : 0, window.progressValue()};
            window.SetTip(QStringLiteral("正在读取文件“%1”").arg(QFileInfo(path).fileName()), 3);
            // The bar counts in thousandths: the rows may be more than the bar's range.
            window.SetProcess(1000);
        }
        // 250 of 2000 gives 125. The product is formed in 64 bits before narrowing to int, and an
        // unknown total leaves the bar at 0.
        window.ProcessValue(total > 0 ? int(done * 1000 / total) : 0);
    }
    void finished() override
    {
        if (!m_showing)
            return;
        m_showing = false;
        ui::frmProcess& window = ui::frmProcess::instance();
        window.SetTip(m_before.tip, m_before.image);
        // An empty tip means there was no earlier message, so no bar is restored either.
        if (!m_before.tip.isEmpty()) {
            window.SetProcess(m_before.maximum);
            if (m_before.maximum > 0)
                window.ProcessValue(m_before.value);
        }
    }

private:
    struct Before {
        QString tip;
        int image = 0;
        int maximum = 0;
        int value = 0;
    };
    bool m_showing = false;
    Before m_before;
};

AccessReadWindow& window()
{
    // The static object lives until the program exits, so the registered pointer stays valid
    // between install and remove.
    static AccessReadWindow w;
    return w;
}

}  // namespace

void installAccessReadWindow()
{
    db::setAccessReadProgress(&window());
}

void removeAccessReadWindow()
{
    db::setAccessReadProgress(nullptr);
}

}  // namespace app
