/*
 * Ties a door to its machine and reads time through it.
 */
#include "doorkit/door_kit.h"

namespace lt::doorkit {

// Nothing is copied or owned: the machine must outlive the door.
DoorKit::DoorKit(platform::Machine& machine_parts, GameHooks* game_hooks)
    : machine(machine_parts), hooks(game_hooks) {}

double DoorKit::Now() { return machine.clock.Seconds(); }

}  // namespace lt::doorkit
