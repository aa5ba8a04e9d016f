// The game binary; the edition is fixed when it is built (STALLORA_ZARVIK 0 or 1).
#include "game/edition.h"
#include "app/startup.h"
#include "app/startup_state.h"
#include "platform/automation/run_main.h"

int main(int argc, char** argv) {
    using namespace stallora;
    return platform::automation::runMain(argc, argv, [argc, argv](platform::automation::Launch& launch) {
        app::setUpConfigAndRecords(argc, argv);
        game::setZarvikEdition(STALLORA_ZARVIK != 0);
        return app::startUp(launch);
    });
}
