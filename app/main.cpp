// The game binary; the edition is fixed when it is built (STALLORA_ZARVIK 0 or 1).
#include "app/demo_scene.h"
#include "platform/automation/run_main.h"

int main(int argc, char** argv) {
    return stallora::platform::automation::runMain(argc, argv, [](stallora::platform::automation::Launch& launch) {
        return stallora::app::startDemo(launch, STALLORA_ZARVIK != 0);
    });
}
