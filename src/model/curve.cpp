#include "model/curve.h"

#include "model/wholenumber.h"

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace noci {
namespace {

constexpr int kCtrlZ = 26;
constexpr int kLineFeed = 10;
constexpr std::size_t kMaxWord = 32;
// Far more than any curve's text: a larger file is not a curve, and an endless one must not hang us.
constexpr std::size_t kMaxFileSize = 1 << 20;

bool isBlank(int c)
{
    return c >= 0 && c <= 32;
}

[[noreturn]] void throwSystemError(int error)
{
    throw CurveError("Erreur E/S " + std::to_string(error));
}

class FileSource : public ByteSource {
public:
    explicit FileSource(int fd)
        : m_fd(fd)
    {
    }

protected:
    int readByte() override
    {
        if (m_pos == m_size) {
            ssize_t n;
            do
                n = ::read(m_fd, m_buffer, sizeof m_buffer);
            while (n < 0 && errno == EINTR);
            if (n < 0)
                throwSystemError(errno);
            if (n == 0)
                return -1;
            m_read += static_cast<std::size_t>(n);
            if (m_read > kMaxFileSize)
                throwSystemError(EFBIG);
            m_size = static_cast<std::size_t>(n);
            m_pos = 0;
        }
        return m_buffer[m_pos++];
    }

private:
    int m_fd;
    unsigned char m_buffer[4096];
    std::size_t m_size = 0;
    std::size_t m_pos = 0;
    std::size_t m_read = 0;
};

std::string directoryOf(const std::string &path)
{
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

bool isDirectory(const std::string &path)
{
    struct stat st { };
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

[[noreturn]] void throwOpenError(int error, const std::string &path)
{
    switch (error) {
    case ENOENT:
        throw CurveError(isDirectory(directoryOf(path)) ? "Fichier introuvable" : "Nom de fichier incorrect");
    case ENOTDIR:
    case ENAMETOOLONG:
        throw CurveError("Nom de fichier incorrect");
    case EMFILE:
    case ENFILE:
        throw CurveError("Trop de fichiers ouverts");
    case EACCES:
    case EPERM:
        throw CurveError("Accès au fichier refusé");
    default:
        throwSystemError(error);
    }
}

class FileHandle {
public:
    explicit FileHandle(const std::string &path)
    {
        do
            m_fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
        while (m_fd < 0 && errno == EINTR);
        if (m_fd < 0)
            throwOpenError(errno, path);
    }
    FileHandle(const FileHandle &) = delete;
    FileHandle &operator=(const FileHandle &) = delete;
    ~FileHandle()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    int fd() const { return m_fd; }
    void close()
    {
        const int fd = m_fd;
        m_fd = -1;
        if (::close(fd) != 0 && errno != EINTR)
            throwSystemError(errno);
    }

private:
    int m_fd = -1;
};

// Only a regular file of a curve's size is read: a FIFO or a device would block or never end.
void checkCurveFile(int fd)
{
    struct stat st { };
    if (::fstat(fd, &st) != 0)
        throwSystemError(errno);
    if (S_ISDIR(st.st_mode))
        throwSystemError(EISDIR);
    if (!S_ISREG(st.st_mode))
        throwSystemError(EIO);
    if (static_cast<std::uintmax_t>(st.st_size) > kMaxFileSize)
        throwSystemError(EFBIG);
}

} // namespace

int ByteSource::get()
{
    const int c = peek();
    if (c >= 0)
        m_next = -2;
    return c;
}

int ByteSource::peek()
{
    if (m_ended)
        return -1;
    if (m_next == -2)
        m_next = readByte();
    if (m_next < 0 || m_next == kCtrlZ) {
        m_ended = true;
        return -1;
    }
    return m_next;
}

int MemorySource::readByte()
{
    if (m_pos == m_data.size())
        return -1;
    return static_cast<unsigned char>(m_data[m_pos++]);
}

void readCurve(ByteSource &in, ResponseCurve &curve)
{
    for (auto &entry : curve) {
        while (isBlank(in.peek()))
            in.get();
        if (in.peek() < 0) {
            entry = 0;
            continue;
        }

        std::string word;
        while (word.size() < kMaxWord && in.peek() >= 0 && !isBlank(in.peek()))
            word.push_back(static_cast<char>(in.get()));
        const auto value = parseWholeNumber(word);
        entry = value.value_or(0);

        for (int c = in.get(); c >= 0 && c != kLineFeed; c = in.get()) { }
        if (!value)
            throw CurveError("Saisie numérique incorrecte");
    }
}

void loadCurveFile(const std::string &path, ResponseCurve &curve)
{
    FileHandle file(path);
    checkCurveFile(file.fd());
    FileSource source(file.fd());
    readCurve(source, curve);
    file.close();
}

void loadCurves(const std::string &workDir, ResponseCurve &nociceptive, ResponseCurve &somatosensory)
{
    loadCurveFile(workDir + "/c1.crb", nociceptive);
    loadCurveFile(workDir + "/c2.crb", somatosensory);
}

} // namespace noci
