// The dialog's message dispatch: what a handler returns is its own, even when another message is
// handled while it runs.
#include <gtest/gtest.h>

#include "framework/Dialog.h"
#include "res/resource.h"

namespace {

const UINT kOuter = WM_APP + 1;
const UINT kInner = WM_APP + 2;

// A dialog whose first handler sends itself a second message that goes to the default handling,
// as a paint does while a handler's message box is up.
class NestingDialog : public CDialog {
public:
    NestingDialog() : CDialog(IDD_ABOUTBOX) {}
    CMessageMap GetMessageMap() const override {
        static const MsgEntry map[] = {
            {kOuter, 0, 0,
             [](CCmdTarget* target, WPARAM, LPARAM, LRESULT& result) {
                 static_cast<NestingDialog*>(target)->SendMessage(kInner);
                 result = 42;
                 return true;
             }},
            {kInner, 0, 0,
             [](CCmdTarget* target, WPARAM, LPARAM, LRESULT& result) {
                 result = static_cast<NestingDialog*>(target)->PassOn();
                 return true;
             }},
        };
        return CMessageMap::Of(map);
    }
    LRESULT PassOn() { return Default(); }

    LRESULT m_outerAnswer = -1;

protected:
    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        m_outerAnswer = SendMessage(kOuter);
        EndDialog(IDOK);
        return TRUE;
    }
};

TEST(Dispatch, NestedMessagePassedOnLeavesTheOuterAnswerAlone) {
    NestingDialog dialog;
    ASSERT_EQ(IDOK, dialog.DoModal());
    EXPECT_EQ(42, dialog.m_outerAnswer);
}

} // namespace
