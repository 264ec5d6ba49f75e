#pragma once

#include "VelWindowsTestEnv.h"

#include "ui/windows/VelDlg.h"

#include <QTest>

#include <memory>

// A window test that opens the real main window, shown and exposed.
class VelMainWindowTest : public VelWindowsTest {
protected:
    static std::unique_ptr<CVelDlg> Open()
    {
        auto dlg = std::make_unique<CVelDlg>();
        dlg->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(dlg.get()));
        return dlg;
    }
};
