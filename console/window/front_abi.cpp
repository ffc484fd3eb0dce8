// The C functions of front_abi.h: a stub until the core behind them is in.
#include "front_abi.h"

#include <cstdlib>
#include <string>

struct FrontState {
    std::string taken;
};

uint8_t* front_alloc(uint32_t size)
{
    return static_cast<uint8_t*>(std::malloc(size == 0 ? 1 : size));
}

void front_free(uint8_t* bytes)
{
    std::free(bytes);
}

FrontState* front_create(uint32_t, uint32_t)
{
    return new FrontState;
}

void front_destroy(FrontState* state)
{
    delete state;
}

void front_set_terminal(FrontState*, int32_t, int32_t, int32_t, int32_t) {}
void front_input(FrontState*, const uint8_t*, uint32_t, double) {}
void front_tick(FrontState*, double) {}
double front_next_tick(const FrontState*)
{
    return -1;
}
void front_output(FrontState*, const uint8_t*, uint32_t, int32_t) {}
void front_show(FrontState*, const uint8_t*, uint32_t) {}
void front_resize(FrontState*, uint32_t) {}
void front_reading(FrontState*) {}
void front_end_input(FrontState*) {}
int32_t front_take(FrontState*)
{
    return FRONT_NONE;
}
const uint8_t* front_taken_data(const FrontState* state)
{
    return reinterpret_cast<const uint8_t*>(state->taken.data());
}
uint32_t front_taken_size(const FrontState* state)
{
    return static_cast<uint32_t>(state->taken.size());
}
void front_recode(FrontState*, const uint8_t*, uint32_t) {}
