/*
 * Keeps the one hand-over function that all callers share, empty until assigned.
 */
#include "indicators/filter_handoff.h"

custom_filter_handoff& hand_to_custom_filter()
{
    static custom_filter_handoff handoff;
    return handoff;
}
