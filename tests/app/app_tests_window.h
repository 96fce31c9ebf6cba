// The headless window every GL test of app_tests draws into: one process opens one window, so they
// share its size.
#pragma once

namespace vesk {

constexpr int kAppTestsWidth = 400, kAppTestsHeight = 300;

}  // namespace vesk
