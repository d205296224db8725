#pragma once

namespace app {

// Registers the e-bid windows shown by class name: "frmPBQDSD" (生成评标文件) and "frmPBQD_JN"
// (济南接口文件), from the project manager's tree tools, and "frmEdit_GetPB" (导入青岛市招标格式文件,
// from the editor's sub-item bar); and fills the e-bid hooks (the catalog for the windows the
// e-bid windows open by name).
void registerEbidWindows();
// Among them the Rizhao windows: "frmPBQDRZ3" and "frmPBQDRZ" (the exchange files and the older
// bid-evaluation database, from the tree tools) and "frmPBQD_ZRGetZB" (导入日照招标文件, from the
// editor's sub-item bar).

}  // namespace app
