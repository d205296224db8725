#pragma once
#include "common/RealBoxes.h"
#include "platform/ui/MessageBox.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QStringList>
#include <QTest>
#include <QTimer>

// What the import windows' road tests share.
namespace qtest {

// The real message boxes, each closed with Enter once it is up, as every road test has them.
using RealBoxes = testsupport::RealBoxes;

}  // namespace qtest
