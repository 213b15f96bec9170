#pragma once
// Shared by every handler of one event dispatch; a handler sets needBreak to stop after itself.

namespace Tamsel::CustomEvent {

struct EventOptions {
    bool needBreak = false;
};

}  // namespace Tamsel::CustomEvent
