// What a second start hands over: lines on the socket, each decoded and read as a command line;
// the wire form of any command must decode back to it.
#include "FuzzSupport.h"

#include "app/CommandLine.h"
#include "platform/system/SingleInstance.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = fuzz::bytesOf(data, size);
    for (const QByteArray& line : bytes.split('\n')) {
        const QString command = sys::SingleInstance::decodeCommand(line);
        if (command.startsWith(sys::kCommandLinePrefix)) {
            QString path;
            modStart::ClassifyCommandLine(command.mid(sys::kCommandLinePrefix.size()), &path);
            modStart::IsNonRegularFile(path);
        }
    }
    const QString text = QString::fromUtf8(bytes);
    const QByteArray wire = sys::SingleInstance::encodeCommand(text);
    if (wire.count('\n') != 1 || !wire.endsWith('\n') || sys::SingleInstance::decodeCommand(wire.chopped(1)) != text)
        std::abort();
    return 0;
}
