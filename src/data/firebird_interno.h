#pragma once
// Private to the wrapper: the OO API headers and the status plumbing.
#include "data/firebird.h"

#include <firebird/Interface.h>

namespace fb {

// A status wrapper for one call; failures throw Firebird::FbException.
struct Status {
    Status() : base(mestre()->getStatus()), wrapper(base) {}
    ~Status() { base->dispose(); }
    Firebird::IStatus* base;
    Firebird::ThrowStatusWrapper wrapper;
    Firebird::ThrowStatusWrapper* operator&() { return &wrapper; }
};

// The server's text and codes of a failed call.
ErroFirebird Traduz(const Firebird::FbException& e);

// Runs f(status*) and rethrows a Firebird failure as ErroFirebird. One status
// object per thread is reused: allocating one per call costs more than a fetch.
template <typename F>
auto Chama(F&& f)
{
    thread_local Status st;
    st.wrapper.init();
    try {
        return f(&st.wrapper);
    } catch (const Firebird::FbException& e) {
        throw Traduz(e);
    }
}

}  // namespace fb
