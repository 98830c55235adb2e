// Writes a settings file for the desktop client that points it at this simulator.
#include "ClientSettingsFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <pugixml.hpp>
#include <sstream>

namespace routersim {

namespace {

// Appends without looking for an existing child, so it is used only while building a fresh
// document.
void add(pugi::xml_node column, const char* name, const std::string& value) {
    column.append_child(name).text().set(value.c_str());
}

// Port 0 yields an empty element rather than leaving the element out.
std::string portText(std::uint16_t port) {
    return port == 0 ? std::string() : std::to_string(port);
}

// Loops because write may take fewer bytes than asked, and retries after EINTR. A zero return or
// any other error fails.
bool writeAll(int fd, const std::string& data) {
    std::size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Reuses the first child of that name, so the other elements and their order are kept.
void setChild(pugi::xml_node column, const char* name, const std::string& value) {
    pugi::xml_node child = column.child(name);
    if (!child)
        child = column.append_child(name);
    child.text().set(value.c_str());
}

// The temporary file lives beside path, so the rename replaces path in one step and readers see
// either the old file or the new one whole. fchmod still matters when a leftover temp file of the
// same name is reopened, because open's mode applies only on creation. fsync runs before rename so
// the data is on disk before the name points to it.
bool replaceFile(const std::string& path, const std::string& data, std::string* error) {
    const std::string temp = path + ".tmp" + std::to_string(::getpid());
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    bool ok = fd >= 0 && ::fchmod(fd, 0600) == 0 && writeAll(fd, data) && ::fsync(fd) == 0;
    // The descriptor is closed even after a failure, and a failing close fails the whole write.
    if (fd >= 0)
        ok = (::close(fd) == 0) && ok;
    ok = ok && ::rename(temp.c_str(), path.c_str()) == 0;
    if (!ok) {
        // The message uses errno from whichever step failed last.
        if (error)
            *error = path + ": " + std::strerror(errno);
        ::unlink(temp.c_str());
    }
    return ok;
}

}  // namespace

// The declaration says UTF-16 to match the save call, which writes UTF-16LE with a BOM and tab
// indentation. The remote-access, association, authentication-method fields and both remote
// addresses are fixed values. Only the local address, ports, credentials, refresh interval and
// version check come from s.
std::string clientSettingsDocument(const ClientSettings& s) {
    pugi::xml_document doc;
    auto declaration = doc.append_child(pugi::node_declaration);
    declaration.append_attribute("version") = "1.0";
    declaration.append_attribute("encoding") = "UTF-16";
    auto column = doc.append_child("root").append_child("ConColumn");
    add(column, "FVRadioRemote", "0");
    add(column, "FVRemoteRadioNo", "0");
    add(column, "FVAddressRemote0", "DDNSName");
    add(column, "FVAddressRemote1", "router.example.net");
    add(column, "FVAddressLocal", s.address);
    add(column, "Port", std::to_string(s.servicePort));
    add(column, "UserName", s.user);
    add(column, "Password", s.password);
    add(column, "AssBt", "1");
    add(column, "AssNZB", "1");
    add(column, "Autorefresh", std::to_string(s.refreshSeconds));
    add(column, "AuthMethod", "0");
    add(column, "AuthPort", std::to_string(s.authPort));
    add(column, "UpdateAtBegin", s.checkVersionAtStart ? "1" : "0");
    add(column, "WebDavHttpPort", portText(s.webDavHttpPort));
    add(column, "WebDavHttpsPort", portText(s.webDavHttpsPort));
    std::ostringstream out;
    doc.save(out, "\t", pugi::format_default | pugi::format_write_bom, pugi::encoding_utf16_le);
    return out.str();
}

// If stat fails, a complete new file is written. Otherwise only the local address, service port,
// auth port and WebDAV HTTPS port are set, and the user's other elements are kept. A file that
// fails to parse or lacks root/ConColumn returns false and stays untouched.
bool pointClientSettings(const std::string& path, const ClientSettings& s, std::string* error) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return writeClientSettings(path, s, error);
    pugi::xml_document doc;
    const pugi::xml_parse_result parsed = doc.load_file(path.c_str());
    pugi::xml_node column = doc.child("root").child("ConColumn");
    if (!parsed || !column) {
        if (error)
            *error = path + ": not a settings file that can be read; left as it is";
        return false;
    }
    setChild(column, "FVAddressLocal", s.address);
    setChild(column, "Port", std::to_string(s.servicePort));
    setChild(column, "AuthPort", std::to_string(s.authPort));
    setChild(column, "WebDavHttpsPort", portText(s.webDavHttpsPort));
    std::ostringstream out;
    // Saved back as UTF-16LE with a BOM, whatever encoding the file was read in.
    doc.save(out, "\t", pugi::format_default | pugi::format_write_bom, pugi::encoding_utf16_le);
    return replaceFile(path, out.str(), error);
}

// Replaces any existing file entirely, with no merging.
bool writeClientSettings(const std::string& path, const ClientSettings& settings,
                         std::string* error) {
    return replaceFile(path, clientSettingsDocument(settings), error);
}

}  // namespace routersim
