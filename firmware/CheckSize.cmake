# SPDX-License-Identifier: GPL-3.0-or-later
# The firmware fits the ATtiny2313: its program and data in the 2 KB of flash, its variables in
# the 128 bytes of RAM with room left for the stack (the interrupts' and the calls' frames).
#   cmake -DAVR_SIZE=avr-size -DELF=zelvaro-bell.elf -P CheckSize.cmake
execute_process(COMMAND ${AVR_SIZE} ${ELF} OUTPUT_VARIABLE out RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "${AVR_SIZE} ${ELF} failed")
endif()
string(REGEX MATCH "\n *([0-9]+)[ \t]+([0-9]+)[ \t]+([0-9]+)" row "${out}")
math(EXPR flash "${CMAKE_MATCH_1} + ${CMAKE_MATCH_2}")
math(EXPR ram "${CMAKE_MATCH_2} + ${CMAKE_MATCH_3}")
message(STATUS "flash ${flash} of 2048 bytes, RAM ${ram} of 128 bytes")
if(flash GREATER 2048 OR ram GREATER 64)
  message(FATAL_ERROR "the firmware does not fit: flash ${flash} (2048), RAM ${ram} (64 without the stack)")
endif()
