// The account log-in panel of the start screen.
#include "foundation/account/AccountManagerUI.h"

namespace Halvorn::Core {

void AccountManagerUI::Init(AccountManagerUI* ui) {
    if (!ui) return;
    ui->offered = true;
}

}  // namespace Halvorn::Core
