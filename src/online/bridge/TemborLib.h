#pragma once

#include <cstdint>

// The rooms module's result codes.
class TemborLib {
public:
    TemborLib() = delete;

    enum class ErrorCodes : int32_t { OPERATION_SUCCESSFULL = 0, FAILED_TO_INIT_SERVICE = -1, ACCOUNT_DOES_NOT_EXIST = -2 };
};
