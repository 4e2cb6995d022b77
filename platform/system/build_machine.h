#pragma once
// The machine a program was built for, as the release archives name it
// ("linux-x86_64", "linux-aarch64", "linux-armhf"): the compiler's target,
// so a cross build names its own machine, never the one it was built on.

namespace lt::platform {

constexpr const char* BuildMachine() {
#if defined(__x86_64__)
  return "linux-x86_64";
#elif defined(__aarch64__)
  return "linux-aarch64";
#elif defined(__arm__) && defined(__ARM_PCS_VFP)
  return "linux-armhf";
#elif defined(__arm__)
  return "linux-armel";
#elif defined(__i386__)
  return "linux-i386";
#else
  return "linux";
#endif
}

}  // namespace lt::platform
