/*
 * Rebuilds properties.dat around a new BASEURL line. WriteServiceUrl gathers the full new text in
 * memory and closes the old file before ReplaceFile writes that text beside it and renames it into
 * place.
 */
#include "host/CHostProperties.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

// Written whole and on the storage device before it takes the old file's name.
bool ReplaceFile(const std::string& path, const std::string& bytes, std::string& error) {
    const std::string temp = path + ".part";
    const int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = temp + ": " + std::strerror(errno);
        return false;
    }
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<size_t>(n);
    }
    bool ok = done == bytes.size();
    // Kept at the first failure, because the close and unlink below may change errno before the
    // message is built.
    int saved = ok ? 0 : errno;
    if (ok && fsync(fd) != 0) {
        ok = false;
        saved = errno;
    }
    if (close(fd) != 0 && ok) {
        ok = false;
        saved = errno;
    }
    if (ok && std::rename(temp.c_str(), path.c_str()) != 0) {
        ok = false;
        saved = errno;
    }
    if (!ok) {
        // A failed attempt leaves no .part file behind; the old file is still under its own name.
        unlink(temp.c_str());
        error = path + ": " + std::strerror(saved);
    }
    return ok;
}

}  // namespace

bool WriteServiceUrl(const std::string& dataDir, const std::string& url, std::string& error) {
    const std::string path = dataDir + "/properties.dat";
    std::string text = "BASEURL=" + url + "\n";
    if (FILE* in = std::fopen(path.c_str(), "rb")) {
        char line[4096];
        while (std::fgets(line, sizeof line, in)) {
            const std::string l = line;
            // The eighth character decides: BASEURL=x and BASEURL:x are dropped, while BASEURL2=x
            // is copied as another key.
            if (l.compare(0, 7, "BASEURL") == 0 && l.size() > 7 && (l[7] == '=' || l[7] == ':')) continue;
            text += l;
        }
        std::fclose(in);
    }
    return ReplaceFile(path, text, error);
}
