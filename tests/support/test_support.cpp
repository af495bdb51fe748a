#include "test_support.h"

namespace vztest {

platform::scripted_responder& responder()
{
    static platform::scripted_responder r;
    return r;
}

temp_folder::temp_folder() : dir_(QDir::tempPath() + QStringLiteral("/vztest-XXXXXX")) {}

} // namespace vztest
