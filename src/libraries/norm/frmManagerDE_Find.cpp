#include "libraries/norm/frmManagerDE_Find.h"

frmManagerDE_Find::frmManagerDE_Find(QWidget* parent) : frmEdit_Find(parent)
{
    setObjectName(QStringLiteral("frmManagerDE_Find"));
    setGetOptCodeCaption(QStringLiteral("定额子项号"));
    setGetOptNameCaption(QStringLiteral("定额名称"));
    setGetOptPriceCaption(QStringLiteral("定额基价"));
    // A tool window of a fixed size, without minimise and maximise buttons.
    setWindowFlags((windowFlags() | Qt::Tool) & ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
}
