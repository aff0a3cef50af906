// Precompiled for test executables: the common headers plus GoogleTest and GoogleMock.
#pragma once

#include "CommonPch.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
