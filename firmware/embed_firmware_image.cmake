# Turns a firmware image file and its checksum table into C++ source.
# Run as: cmake -DIMAGE=<image> -DCHECKSUMS=<table> -DOUTPUT=<file.cpp> -P embed_firmware_image.cmake
#
# The image holds 48 blocks of 1024 bytes in their stored (XOR-transformed)
# form. The table is text: "hardware <identity>" naming the hardware the
# image is built for, and one "block <k> <checksum as 4 hex digits>" line per
# block, k = 0..47 in order; lines starting with # are comments.

set(block_count 48)
set(image_size 49152)

file(SIZE "${IMAGE}" size)
if(NOT size EQUAL image_size)
  message(FATAL_ERROR "Firmware image ${IMAGE} holds ${size} bytes, not ${image_size}.")
endif()
file(READ "${IMAGE}" hex HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
# 16 bytes a line keeps the generated source readable (CMake's regular
# expressions have no counted repetition, hence the spelled-out pattern).
string(REPEAT "0x..," 16 line_of_bytes)
string(REGEX REPLACE "(${line_of_bytes})" "\\1\n  " bytes "${bytes}")

file(STRINGS "${CHECKSUMS}" lines)
set(identity "")
set(sums "")
set(next 0)
foreach(line IN LISTS lines)
  if(line MATCHES "^[ \t]*(#|$)")
    continue()
  elseif(line MATCHES "^hardware ([A-Za-z0-9_.:+-]+)$")
    set(identity "${CMAKE_MATCH_1}")
  elseif(line MATCHES "^block ([0-9]+) ([0-9a-fA-F][0-9a-fA-F][0-9a-fA-F][0-9a-fA-F])$")
    if(NOT CMAKE_MATCH_1 EQUAL next)
      message(FATAL_ERROR "${CHECKSUMS}: block ${CMAKE_MATCH_1} where block ${next} was expected.")
    endif()
    string(APPEND sums "0x${CMAKE_MATCH_2}, ")
    math(EXPR next "${next} + 1")
  else()
    message(FATAL_ERROR "${CHECKSUMS}: cannot read the line \"${line}\".")
  endif()
endforeach()
if(NOT next EQUAL block_count)
  message(FATAL_ERROR "${CHECKSUMS} lists ${next} block checksums, not ${block_count}.")
endif()
string(LENGTH "${identity}" identity_length)
if(identity_length EQUAL 0 OR identity_length GREATER 12)
  message(FATAL_ERROR "${CHECKSUMS} must name the hardware in 1 to 12 characters (\"hardware <identity>\").")
endif()

file(WRITE "${OUTPUT}.new" "// Generated from ${IMAGE} and ${CHECKSUMS}; do not edit.
#include \"firmware/firmware_image.h\"

const char firmwareHardwareIdentity[] = \"${identity}\";

const uint16_t blockChecksums[kFirmwareBlocks] = {${sums}};

uint8_t firmwareImage[kFirmwareImageSize] = {
  ${bytes}
};
")
# Only a changed source is rebuilt.
configure_file("${OUTPUT}.new" "${OUTPUT}" COPYONLY)
file(REMOVE "${OUTPUT}.new")
