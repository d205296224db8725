#pragma once
// A unit-work file packed from pages made in the test: its working folder with the pages (grid
// files) and its information file beside it, packed as the editor packs them. For tests of the
// project-wide tools that unpack every unit work of a project. Header only: the test links the
// storage floor.
#include "platform/grid/GridFile.h"
#include "platform/grid/GridModel.h"
#include "storage/UnitWorkFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace testfiles {

// Packs `file` from the pages given (name, grid), working in `scratch`.
inline void packUnitWork(const QString& scratch, const QString& file, const std::vector<std::pair<QString, grid::GridModel>>& pages)
{
    const QString work = scratch + QLatin1Char('/') + QFileInfo(file).completeBaseName();
    QDir().mkpath(work);
    for (const auto& [name, page] : pages)
        ASSERT_TRUE(grid::GridFile::save(page, work + QLatin1Char('/') + name)) << name.toStdString();
    QFile info(work + QStringLiteral(".MVQ"));
    ASSERT_TRUE(info.open(QIODevice::WriteOnly));
    info.write("info");
    info.close();
    QDir().mkpath(QFileInfo(file).absolutePath());
    ASSERT_TRUE(UnitWorkFile::pack({work, work + QStringLiteral(".MVQ")}, file, QStringLiteral("tag;")).ok());
}

}  // namespace testfiles
