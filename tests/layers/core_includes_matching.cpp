// Core is the bottom layer: the match pass above it is out of its reach.
#include "core/text.h"
#include "matching/crc.h"
