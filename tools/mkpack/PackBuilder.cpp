/*
 * Turns a text manifest into the bytes of a resource pack. BuildPackFromFile reads the manifest
 * and hands it to BuildPack, where Parser splits each line into words, loads the data and fills a
 * Manifest, and Write then lays that out as header, directory, info table and records. Errors in
 * the manifest are thrown as Fail; Include and Parse add the file and line, and BuildPack turns
 * the exception into result.error. Parsing must be complete before Write runs, because the checks
 * on ids, locales and ranges need the whole manifest.
 */
#include "PackBuilder.h"

#include "PackFormat.h"

#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <sstream>

namespace mkpack {

namespace {

struct Member {
    uint32_t handle = 0;
    uint32_t mime = 0;
    uint16_t header = kMinRecordHeader;
    std::vector<uint8_t> data;
};

// One entry of the pack. For an aggregate, data stays empty while parsing and Write fills it from
// members; the fields below aggregate are read only for aggregates.
struct Resource {
    uint32_t handle = 0;
    uint32_t mime = 0;
    bool zlib = false;
    uint16_t header = kMinRecordHeader;
    std::vector<uint8_t> data;
    int line = 0;

    bool aggregate = false;
    bool consecutive = false;
    int offsetWidth = 0;  // 0 = 16-bit when every offset fits, else 32-bit
    bool keys = true;
    bool listed = true;
    std::vector<Member> members;
};

struct Locale {
    std::string code;
    std::string name;
    uint32_t aggregate = 0;
    int line = 0;
};

// Ids first to first + count - 1 map to the info entries from index on.
struct RangeRecord {
    int32_t first;
    uint16_t count;
    uint16_t index;
};

struct Manifest {
    bool ranges = false;
    bool metadata = true;
    uint32_t codeSize = 0;  // 0 = longest code + 1
    uint32_t nameSize = 0;  // 0 = longest name + 1
    std::vector<RangeRecord> explicitRanges;
    std::vector<uint32_t> aliases;
    std::vector<Locale> locales;
    std::vector<Resource> resources;
};

class Fail {
public:
    explicit Fail(std::string what) : m_what(std::move(what)) {}
    const std::string& what() const { return m_what; }

private:
    std::string m_what;
};

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Splits a line into words. Double quotes group blanks into a word and allow the
// escapes \n \r \t \0 \\ \" and \xHH; an unquoted # starts a comment.
std::vector<std::string> Tokenize(const std::string& line) {
    std::vector<std::string> words;
    size_t i = 0;
    const size_t n = line.size();
    while (i < n) {
        while (i < n && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        // A # counts only where a word begins, so a#b stays one word.
        if (i >= n || line[i] == '#') break;
        std::string word;
        bool quoted = false;
        while (i < n) {
            const char c = line[i];
            if (!quoted && (c == ' ' || c == '\t' || c == '\r')) break;
            if (c == '"') {
                // A quote switches the state and is itself dropped, also within a word: str="a b"
                // becomes the single word str=a b, and "" gives an empty word.
                quoted = !quoted;
                ++i;
                continue;
            }
            if (quoted && c == '\\') {
                if (i + 1 >= n) throw Fail("unfinished escape");
                const char e = line[i + 1];
                i += 2;
                switch (e) {
                case 'n': word += '\n'; break;
                case 'r': word += '\r'; break;
                case 't': word += '\t'; break;
                case '0': word += '\0'; break;
                case '\\': word += '\\'; break;
                case '"': word += '"'; break;
                case 'x': {
                    // i is already past the x here, and exactly two digits are taken: \x414 gives
                    // A and then 4.
                    if (i + 1 >= n || HexDigit(line[i]) < 0 || HexDigit(line[i + 1]) < 0)
                        throw Fail("bad \\x escape");
                    word += char(HexDigit(line[i]) * 16 + HexDigit(line[i + 1]));
                    i += 2;
                    break;
                }
                default: throw Fail(std::string("unknown escape \\") + e);
                }
                continue;
            }
            word += c;
            ++i;
        }
        if (quoted) throw Fail("unterminated quote");
        words.push_back(word);
    }
    return words;
}

// A minus sign is refused first because strtoull would accept it and wrap the value round. Base 0
// takes the prefix into account: 16, 0x10 and 020 are the same number.
uint32_t ParseNumber(const std::string& word, const char* what) {
    if (word.empty() || word[0] == '-') throw Fail(std::string("bad ") + what + " '" + word + "'");
    errno = 0;
    char* end = nullptr;
    const unsigned long long v = std::strtoull(word.c_str(), &end, 0);
    // errno catches what does not fit unsigned long long, the comparison what does not fit 32
    // bits, and *end text left after the number.
    if (errno || *end != '\0' || v > 0xFFFFFFFFull)
        throw Fail(std::string("bad ") + what + " '" + word + "'");
    return uint32_t(v);
}

// A MIME field is a number, or the name of a type the module knows, whose key is
// taken. A misspelt name would give a key that no resource type answers to.
uint32_t ParseMime(const std::string& word) {
    if (!word.empty() && word[0] >= '0' && word[0] <= '9') return ParseNumber(word, "MIME key");
    if (word.empty()) throw Fail("empty MIME name");
    std::string known;
    for (const char* const* name = kMimeNames; *name; ++name) {
        if (word == *name) return StringToKey(word);
        known += std::string(known.empty() ? "" : ", ") + *name;
    }
    throw Fail("unknown MIME name '" + word + "' (known names: " + known + "; other keys as numbers)");
}

// Separators are skipped wherever they stand, even between the two digits of a byte: 0a:ff and
// 0_aff both give 0A FF. hi holds the first digit of a byte, or -1 while none is waiting.
std::vector<uint8_t> ParseHex(const std::string& text) {
    std::vector<uint8_t> out;
    int hi = -1;
    for (char c : text) {
        if (c == '_' || c == ':' || c == ',') continue;
        const int d = HexDigit(c);
        if (d < 0) throw Fail("bad hex data");
        if (hi < 0) {
            hi = d;
        } else {
            out.push_back(uint8_t(hi * 16 + d));
            hi = -1;
        }
    }
    if (hi >= 0) throw Fail("odd number of hex digits");
    return out;
}

struct Options {
    std::map<std::string, std::string> values;  // key=value words
    std::set<std::string> flags;                 // bare words
};

// The first = splits a word, so str=a=b has the value a=b. A repeated option is an error instead
// of replacing the earlier value.
Options SplitOptions(const std::vector<std::string>& words, size_t from) {
    Options o;
    for (size_t i = from; i < words.size(); ++i) {
        const std::string& w = words[i];
        const size_t eq = w.find('=');
        if (eq == std::string::npos) {
            if (!o.flags.insert(w).second) throw Fail("repeated option " + w);
        } else {
            if (!o.values.emplace(w.substr(0, eq), w.substr(eq + 1)).second)
                throw Fail("repeated option " + w.substr(0, eq));
        }
    }
    return o;
}

// Names that take a value are listed with their =, so file without one and zlib=1 are both
// refused.
void CheckKnown(const Options& o, std::initializer_list<const char*> known) {
    std::set<std::string> k(known.begin(), known.end());
    for (const auto& f : o.flags)
        if (!k.count(f)) throw Fail("unknown option " + f);
    for (const auto& v : o.values)
        if (!k.count(v.first + "=")) throw Fail("unknown option " + v.first + "=");
}

uint16_t HeaderSize(const Options& o) {
    auto it = o.values.find("header");
    if (it == o.values.end()) return kMinRecordHeader;
    const uint32_t h = ParseNumber(it->second, "header size");
    if (h < kMinRecordHeader || h > 0xFFFF) throw Fail("header size must be 4 to 65535");
    return uint16_t(h);
}

bool Compression(const Options& o) {
    const bool z = o.flags.count("zlib") != 0;
    if (z && o.flags.count("stored")) throw Fail("zlib and stored together");
    return z;
}

// Bounds the recursion of Include, which a file including itself would otherwise never leave.
const int kMaxIncludeDepth = 8;

// The lines of a text whose first non-blank character is not #: the tuning files'
// reader knows no comments, so the pack holds them without theirs.
std::vector<uint8_t> WithoutCommentLines(const std::vector<uint8_t>& text) {
    std::vector<uint8_t> out;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = start;
        while (end < text.size() && text[end] != '\n') ++end;
        if (end < text.size()) ++end;  // the line break stays with its line
        size_t first = start;
        while (first < end && (text[first] == ' ' || text[first] == '\t')) ++first;
        // The test for end comes first because a last line of only blanks has no character at
        // first. Only whole lines go: "# x" is dropped, while "a 1 # y" and blank lines are kept
        // as they are.
        if (first == end || text[first] != '#') out.insert(out.end(), text.begin() + long(start), text.begin() + long(end));
        start = end;
    }
    return out;
}

// Good for one Parse only, which moves the manifest out. The list of inputs belongs to the caller,
// so the files read before an error stay recorded there.
class Parser {
public:
    Parser(const std::string& baseDir, std::vector<std::string>& inputs, DataChecker checker)
        : m_baseDir(baseDir), m_inputs(inputs), m_checker(checker) {}

    Manifest Parse(const std::string& text) {
        std::istringstream in(text);
        std::string line;
        int lineNo = 0;
        try {
            while (std::getline(in, line)) {
                ++lineNo;
                // Statements of an included file leave m_line alone, so their resources and
                // locales carry the line of the include statement in the top manifest.
                m_line = lineNo;
                const std::vector<std::string> words = Tokenize(line);
                if (!words.empty()) Statement(words);
            }
            m_line = lineNo;
            if (m_open) throw Fail("aggregate without end");
            // Runs after the last line so that a locale may name an aggregate declared further
            // down.
            Check();
        } catch (const Fail& f) {
            throw Fail("line " + std::to_string(m_line) + ": " + f.what());
        }
        return std::move(m_m);
    }

private:
    // The data of a resource or member, refused when the checker says the module
    // cannot use it under its MIME key.
    std::vector<uint8_t> Data(const Options& o, uint32_t mime) {
        std::string source = "the data";
        std::vector<uint8_t> data = Data(o, source);
        std::string why;
        // A null checker accepts everything. The data is checked as it will be packed, after
        // nocomments has taken effect.
        if (m_checker && !m_checker(mime, data, why)) throw Fail(source + ": " + why);
        return data;
    }

    // Relative names start from the top manifest's folder, in included files too: with the base
    // packs, a.png is packs/a.png wherever it is named.
    std::string PathOf(const std::string& name) const {
        if (name.empty()) throw Fail("empty file name");
        return (name[0] != '/' && !m_baseDir.empty()) ? m_baseDir + "/" + name : name;
    }

    std::vector<uint8_t> Data(const Options& o, std::string& source) {
        int given = 0;
        std::vector<uint8_t> data;
        if (auto it = o.values.find("file"); it != o.values.end()) {
            ++given;
            const std::string path = PathOf(it->second);
            if (!ReadWholeFile(path, data)) throw Fail("cannot read " + path);
            m_inputs.push_back(path);
            source = path;
            if (o.flags.count("nocomments")) data = WithoutCommentLines(data);
        } else if (o.flags.count("nocomments")) {
            throw Fail("nocomments needs file=");
        }
        if (auto it = o.values.find("hex"); it != o.values.end()) {
            ++given;
            data = ParseHex(it->second);
        }
        if (auto it = o.values.find("str"); it != o.values.end()) {
            ++given;
            data.assign(it->second.begin(), it->second.end());
        }
        if (given != 1) throw Fail("give exactly one of file=, hex=, str=");
        return data;
    }

    void Need(const std::vector<std::string>& w, size_t n, const char* usage) {
        if (w.size() < n) throw Fail(std::string("usage: ") + usage);
    }

    // The statements of another file, in place of the include line.
    void Include(const std::vector<std::string>& w) {
        if (w.size() != 2) throw Fail("usage: include FILE");
        if (m_depth >= kMaxIncludeDepth) throw Fail("includes nested more than 8 deep (does a file include itself?)");
        const std::string path = PathOf(w[1]);
        std::vector<uint8_t> bytes;
        if (!ReadWholeFile(path, bytes)) throw Fail("cannot read " + path);
        m_inputs.push_back(path);
        std::istringstream in(std::string(bytes.begin(), bytes.end()));
        std::string line;
        int lineNo = 0;
        // Both ways out of the loop must lower m_depth again, as it counts the includes now open
        // and not those seen.
        ++m_depth;
        try {
            while (std::getline(in, line)) {
                ++lineNo;
                const std::vector<std::string> words = Tokenize(line);
                if (!words.empty()) Statement(words);
            }
        } catch (const Fail& f) {
            --m_depth;
            throw Fail(path + ": line " + std::to_string(lineNo) + ": " + f.what());
        }
        --m_depth;
    }

    void Statement(const std::vector<std::string>& w) {
        const std::string& cmd = w[0];
        // Tested before the aggregate rule, so an include may stand inside an aggregate and supply
        // its members. m_open is shared, so the included file may also hold the end.
        if (cmd == "include") {
            Include(w);
            return;
        }
        if (m_open && cmd != "member" && cmd != "end")
            throw Fail("only member and end inside an aggregate");
        if (cmd == "directory") {
            Need(w, 2, "directory sorted|ranges");
            if (w.size() != 2 || (w[1] != "sorted" && w[1] != "ranges"))
                throw Fail("usage: directory sorted|ranges");
            m_m.ranges = w[1] == "ranges";
            // Lets Check tell an explicit "directory sorted" from the default, which range records
            // may override.
            m_directorySet = true;
        } else if (cmd == "range") {
            if (w.size() != 4) throw Fail("usage: range FIRST COUNT INDEX");
            const uint32_t first = ParseNumber(w[1], "first id");
            const uint32_t count = ParseNumber(w[2], "count");
            const uint32_t index = ParseNumber(w[3], "info index");
            // The first id is kept as a signed 32-bit number, the other two as 16-bit ones; larger
            // values would be changed by the casts.
            if (first > 0x7FFFFFFF || count > 0xFFFF || index > 0xFFFF) throw Fail("range value too large");
            m_m.explicitRanges.push_back({int32_t(first), uint16_t(count), uint16_t(index)});
        } else if (cmd == "metadata") {
            if (w.size() != 2 || (w[1] != "on" && w[1] != "off")) throw Fail("usage: metadata on|off");
            m_m.metadata = w[1] == "on";
        } else if (cmd == "locale-sizes") {
            if (w.size() != 3) throw Fail("usage: locale-sizes CODE_BYTES NAME_BYTES");
            m_m.codeSize = ParseNumber(w[1], "code size");
            m_m.nameSize = ParseNumber(w[2], "name size");
            if (m_m.codeSize == 0 || m_m.nameSize == 0 || m_m.codeSize > 4096 || m_m.nameSize > 4096)
                throw Fail("locale sizes must be 1 to 4096");
        } else if (cmd == "alias") {
            if (w.size() != 2) throw Fail("usage: alias HANDLE");
            m_m.aliases.push_back(ParseNumber(w[1], "handle"));
        } else if (cmd == "locale") {
            if (w.size() != 4) throw Fail("usage: locale CODE NAME AGGREGATE");
            Locale l;
            l.code = w[1];
            l.name = w[2];
            l.aggregate = ParseNumber(w[3], "aggregate handle");
            l.line = m_line;
            if (l.code.empty()) throw Fail("empty locale code");
            m_m.locales.push_back(l);
        } else if (cmd == "resource") {
            Need(w, 3, "resource HANDLE MIME [stored|zlib] [header=N] file=|hex=|str=");
            Resource r = Top(w[1]);
            r.mime = ParseMime(w[2]);
            const Options o = SplitOptions(w, 3);
            CheckKnown(o, {"stored", "zlib", "header=", "file=", "hex=", "str=", "nocomments"});
            r.zlib = Compression(o);
            r.header = HeaderSize(o);
            r.data = Data(o, r.mime);
            m_m.resources.push_back(std::move(r));
        } else if (cmd == "keyset") {
            Need(w, 2, "keyset HANDLE [stored|zlib] [header=N] KEY...");
            Resource r = Top(w[1]);
            r.mime = kMimeKeyset;
            std::vector<std::string> opts, keys;
            for (size_t i = 2; i < w.size(); ++i) {
                // A word that begins with a digit is a key, the others are options, so the two may
                // be mixed: "5 zlib 0x10" has the keys 5 and 16.
                const bool number = !w[i].empty() && w[i][0] >= '0' && w[i][0] <= '9';
                (number ? keys : opts).push_back(w[i]);
            }
            opts.insert(opts.begin(), "");
            const Options o = SplitOptions(opts, 1);
            CheckKnown(o, {"stored", "zlib", "header="});
            r.zlib = Compression(o);
            r.header = HeaderSize(o);
            if (keys.size() > 0xFFFF) throw Fail("too many keys");
            // A 16-bit count and then 32 bits a key, in manifest order: two keys take 10 bytes.
            PutU16(r.data, uint32_t(keys.size()));
            for (const auto& k : keys) PutU32(r.data, ParseNumber(k, "key"));
            m_m.resources.push_back(std::move(r));
        } else if (cmd == "aggregate") {
            Need(w, 3, "aggregate HANDLE MIME [options]");
            Resource r = Top(w[1]);
            r.aggregate = true;
            r.mime = ParseMime(w[2]);
            const Options o = SplitOptions(w, 3);
            CheckKnown(o, {"stored", "zlib", "header=", "consecutive", "off16", "off32", "nokeys", "unlisted"});
            r.zlib = Compression(o);
            r.header = HeaderSize(o);
            r.consecutive = o.flags.count("consecutive") != 0;
            if (o.flags.count("off16") && o.flags.count("off32")) throw Fail("off16 and off32 together");
            r.offsetWidth = o.flags.count("off16") ? 16 : o.flags.count("off32") ? 32 : 0;
            r.keys = o.flags.count("nokeys") == 0;
            r.listed = o.flags.count("unlisted") == 0;
            m_m.resources.push_back(std::move(r));
            m_open = true;
        } else if (cmd == "member") {
            if (!m_open) throw Fail("member outside an aggregate");
            Need(w, 3, "member HANDLE MIME [header=N] file=|hex=|str=");
            Member mem;
            mem.handle = ParseNumber(w[1], "handle");
            mem.mime = ParseMime(w[2]);
            const Options o = SplitOptions(w, 3);
            if (o.flags.count("zlib")) throw Fail("members are never compressed on their own");
            CheckKnown(o, {"stored", "header=", "file=", "hex=", "str=", "nocomments"});
            mem.header = HeaderSize(o);
            mem.data = Data(o, mem.mime);
            // The open aggregate is the last resource, since no other can be added before end.
            // AggregateData writes only the first id of a consecutive one, so member i must have
            // that id plus i: after 300 and 301 the next has to be 302.
            Resource& agg = m_m.resources.back();
            if (agg.members.size() >= 0xFFFF) throw Fail("too many members");
            if (agg.consecutive && !agg.members.empty() &&
                (mem.handle & kIdMask) != ((agg.members.front().handle & kIdMask) + agg.members.size()))
                throw Fail("consecutive aggregate needs ids base, base+1, ...");
            agg.members.push_back(std::move(mem));
        } else if (cmd == "end") {
            if (!m_open || w.size() != 1) throw Fail("end without aggregate");
            m_open = false;
        } else {
            throw Fail("unknown statement " + cmd);
        }
    }

    // Starts a resource from its handle and notes the line for Check; the caller fills in the
    // rest. Zero and handles with one of the top three bits set, such as 0x20000001, are refused.
    Resource Top(const std::string& word) {
        Resource r;
        r.handle = ParseNumber(word, "handle");
        r.line = m_line;
        if (r.handle == 0) throw Fail("handle 0 is never valid");
        if (r.handle & 0xE0000000u)
            throw Fail("handle " + word + " has bits 29-31 set; a pack resource's handle must have them clear");
        return r;
    }

    // Tests the rules that span several statements. m_line is set to the entry being looked at, so
    // that Parse reports that line and not the last one.
    void Check() {
        std::map<uint32_t, int> ids;
        std::set<uint32_t> aggregates;
        for (const Resource& r : m_m.resources) {
            // Two handles that differ only outside kIdMask clash, since the directory holds the
            // masked id.
            const uint32_t id = r.handle & kIdMask;
            m_line = r.line;
            if (m_m.metadata && id == kMetadataId) throw Fail("id 257 holds the metadata");
            if (!ids.emplace(id, r.line).second)
                throw Fail("id " + std::to_string(id) + " already used on line " + std::to_string(ids[id]));
            // The full handle is kept, so a locale has to give it exactly, not just an id that
            // matches.
            if (r.aggregate) aggregates.insert(r.handle);
        }
        for (const Locale& l : m_m.locales) {
            m_line = l.line;
            if (!aggregates.count(l.aggregate)) throw Fail("locale names no aggregate of this manifest");
        }
        if (!m_m.explicitRanges.empty() && m_directorySet && !m_m.ranges)
            throw Fail("range records need the ranges directory");
        // Range records switch the directory to ranges by themselves when no directory statement
        // was given.
        if (!m_m.explicitRanges.empty()) m_m.ranges = true;
    }

    std::string m_baseDir;
    std::vector<std::string>& m_inputs;
    DataChecker m_checker;
    Manifest m_m;
    bool m_open = false;
    bool m_directorySet = false;
    int m_line = 0;
    int m_depth = 0;
};

// Lays out an aggregate as flags, count, table of ids and offsets, end offset, MIME keys and then
// the member records. The offsets count from the start of this data, so they do not depend on
// where the block lands in the pack.
std::vector<uint8_t> AggregateData(const Resource& r) {
    const size_t n = r.members.size();
    const bool keys = r.keys;
    std::vector<size_t> recordSizes;
    for (const Member& m : r.members) recordSizes.push_back(m.header + m.data.size());

    auto tocSize = [&](bool off32) {
        if (n == 0) return size_t(4);
        // Flags and count take 4 bytes, the end offset 4. Three members with keys and 16-bit
        // offsets need 4 + 3 * 4 + 4 + 12 = 32 bytes; consecutive ones share one id and need 4 + 2
        // + 3 * 2 + 4 + 12 = 28.
        return size_t(4) + (r.consecutive ? 2 : 0) + n * ((r.consecutive ? 0 : 2) + (off32 ? 4 : 2)) + 4 +
               (keys ? 4 * n : 0);
    };
    bool off32 = r.offsetWidth == 32;
    if (r.offsetWidth == 0 && n > 0) {
        // 16-bit offsets when the last member still starts below 64 KiB.
        size_t start = tocSize(false);
        // Leaves out the last size, as only the starts have to fit. Two members with keys have a
        // table of 24 bytes, so a first record of 65511 bytes puts the second at 65535, still
        // 16-bit; one byte more selects 32-bit offsets.
        for (size_t i = 0; i + 1 < n; ++i) start += recordSizes[i];
        off32 = start > 0xFFFF;
    }
    const size_t toc = tocSize(off32);
    std::vector<uint32_t> offsets;
    size_t at = toc;
    for (size_t i = 0; i < n; ++i) {
        offsets.push_back(uint32_t(at));
        at += recordSizes[i];
    }
    if (at > 0xFFFFFFFFu) throw Fail("aggregate too large");
    // Can fail only when off16 was asked for; the automatic choice has already made sure of this.
    if (!off32)
        for (uint32_t o : offsets)
            if (o > 0xFFFF) throw Fail("member offset does not fit 16 bits; use off32");

    uint16_t flags = 0;
    if (r.consecutive) flags |= kAggConsecutive;
    if (off32) flags |= kAggOffsets32;
    if (keys) flags |= kAggMimeKeys;

    std::vector<uint8_t> out;
    PutU16(out, flags);
    PutU16(out, uint32_t(n));
    if (n > 0) {
        if (r.consecutive) PutU16(out, r.members[0].handle & kIdMask);
        for (size_t i = 0; i < n; ++i) {
            if (!r.consecutive) PutU16(out, r.members[i].handle & kIdMask);
            if (off32)
                PutU32(out, offsets[i]);
            else
                PutU16(out, offsets[i]);
        }
        // The end offset is 32 bits wide even beside 16-bit offsets, so the last member may reach
        // beyond 64 KiB.
        PutU32(out, uint32_t(at));
        if (keys)
            for (const Member& m : r.members) PutU32(out, m.mime);
    }
    for (const Member& m : r.members) {
        // Must write exactly the recordSizes counted above: 2 bytes of size, 2 zero bytes and the
        // padding make up m.header bytes before the data.
        PutU16(out, m.header);
        out.push_back(0);
        out.push_back(0);
        out.insert(out.end(), m.header - kMinRecordHeader, 0);
        out.insert(out.end(), m.data.begin(), m.data.end());
    }
    return out;
}

// Writes aliases, then locales, then the handles of the listed aggregates, each part led by its
// count.
std::vector<uint8_t> MetadataData(const Manifest& m) {
    std::vector<uint8_t> out;
    PutU32(out, uint32_t(m.aliases.size()));
    for (uint32_t a : m.aliases) PutU32(out, a);

    const uint32_t L = uint32_t(m.locales.size());
    uint32_t C = m.codeSize, M = m.nameSize;
    size_t longestCode = 0, longestName = 0;
    for (const Locale& l : m.locales) {
        longestCode = std::max(longestCode, l.code.size());
        longestName = std::max(longestName, l.name.size());
    }
    // One more than the longest text leaves a zero byte after each: codes en and pt-BR get slots
    // of 6 bytes, en followed by four zeros. Without locales a size not set stays 0.
    if (C == 0) C = L ? uint32_t(longestCode + 1) : 0;
    if (M == 0) M = L ? uint32_t(longestName + 1) : 0;
    if (L && longestCode + 1 > C) throw Fail("a locale code does not fit its slot");
    if (L && longestName + 1 > M) throw Fail("a locale name does not fit its slot");
    PutU32(out, L);
    PutU32(out, C);
    PutU32(out, M);
    if (L && C) {
        // Three separate tables follow one another: handles, codes, names. Entry i of each belongs
        // to the same locale.
        for (const Locale& l : m.locales) PutU32(out, l.aggregate);
        for (const Locale& l : m.locales) {
            out.insert(out.end(), l.code.begin(), l.code.end());
            out.insert(out.end(), C - l.code.size(), 0);
        }
        for (const Locale& l : m.locales) {
            out.insert(out.end(), l.name.begin(), l.name.end());
            out.insert(out.end(), M - l.name.size(), 0);
        }
    }
    // Taken in manifest order, as Write calls this before it sorts the resources.
    std::vector<uint32_t> groups;
    for (const Resource& r : m.resources)
        if (r.aggregate && r.listed) groups.push_back(r.handle);
    PutU32(out, uint32_t(groups.size()));
    for (uint32_t g : groups) PutU32(out, g);
    return out;
}

std::vector<uint8_t> Deflate(const std::vector<uint8_t>& in) {
    // compressBound is the worst case, so the buffer is large enough; compress2 then sets size to
    // the bytes really used, and the rest is cut off.
    uLongf size = compressBound(uLong(in.size()));
    std::vector<uint8_t> out(size);
    if (compress2(out.data(), &size, in.data(), uLong(in.size()), Z_BEST_COMPRESSION) != Z_OK)
        throw Fail("zlib failed");
    out.resize(size);
    return out;
}

// A header of r.header bytes and then the data. With zlib, the unpacked and packed sizes come
// between: 1000 bytes that pack to 300 give 4 + 8 + 300 = 312 with the smallest header.
std::vector<uint8_t> Record(const Resource& r) {
    std::vector<uint8_t> out;
    PutU16(out, r.header);
    out.push_back(r.zlib ? kRecordFlagZlib : 0);
    out.push_back(0);
    out.insert(out.end(), r.header - kMinRecordHeader, 0);
    if (r.zlib) {
        const std::vector<uint8_t> packed = Deflate(r.data);
        PutU32(out, uint32_t(r.data.size()));
        PutU32(out, uint32_t(packed.size()));
        out.insert(out.end(), packed.begin(), packed.end());
    } else {
        out.insert(out.end(), r.data.begin(), r.data.end());
    }
    return out;
}

// Joins runs of successive ids: 5, 6, 7, 10 give {5, 3, 0} and {10, 1, 3}. Needs the input sorted
// by id without duplicates, and at most 65535 entries so that the index fits; Write sees to the
// order and number, Check to the duplicates.
std::vector<RangeRecord> AutoRanges(const std::vector<Resource>& sorted) {
    std::vector<RangeRecord> out;
    for (size_t i = 0; i < sorted.size(); ++i) {
        const int32_t id = int32_t(sorted[i].handle & kIdMask);
        if (!out.empty() && out.back().first + out.back().count == id && out.back().count < 0xFFFF)
            ++out.back().count;
        else
            out.push_back({id, 1, uint16_t(i)});
    }
    return out;
}

// The order of steps matters: aggregates get their data before their records are made, and the
// metadata joins the list before the sort, so that it takes its place by id.
std::vector<uint8_t> Write(Manifest& m) {
    for (Resource& r : m.resources)
        if (r.aggregate) r.data = AggregateData(r);
    if (m.metadata) {
        Resource meta;
        meta.handle = kMetadataId;
        meta.mime = kMimeBinary;
        meta.data = MetadataData(m);
        m.resources.push_back(std::move(meta));
    }
    std::stable_sort(m.resources.begin(), m.resources.end(), [](const Resource& a, const Resource& b) {
        return (a.handle & kIdMask) < (b.handle & kIdMask);
    });
    const size_t N = m.resources.size();
    if (m.ranges && N > 0xFFFF) throw Fail("a range directory holds at most 65535 resources");

    std::vector<RangeRecord> ranges;
    if (m.ranges) ranges = m.explicitRanges.empty() ? AutoRanges(m.resources) : m.explicitRanges;
    const size_t D = m.ranges ? ranges.size() : N;

    std::vector<uint8_t> out(kHeaderSize, 0);
    const uint32_t dirOffset = kHeaderSize;
    for (int i = 0; i < 4; ++i) out[i] = uint8_t(kPackTag[i]);
    out[4] = kPackVersion;
    out[6] = m.ranges ? kDirFlagRanges : 0;
    SetU32(out, 8, dirOffset);
    SetU32(out, 12, uint32_t(D));
    if (m.ranges) {
        for (const RangeRecord& rr : ranges) {
            PutU32(out, uint32_t(rr.first));
            PutU16(out, rr.count);
            PutU16(out, rr.index);
        }
    } else {
        for (const Resource& r : m.resources) PutU32(out, r.handle & kIdMask);
    }
    const size_t infoOffset = out.size();
    SetU32(out, 16, uint32_t(infoOffset));
    SetU32(out, 20, uint32_t(N));
    // One entry more than there are resources: each is a MIME key and an offset, and the last has
    // key 0 and the end of the pack, so the length of record i is offset i + 1 minus offset i.
    out.resize(infoOffset + (N + 1) * 8, 0);
    for (size_t i = 0; i < N; ++i) {
        const std::vector<uint8_t> rec = Record(m.resources[i]);
        if (out.size() + rec.size() > 0xFFFFFFFFu) throw Fail("pack larger than 4 GiB");
        SetU32(out, infoOffset + i * 8, m.resources[i].mime);
        // Must be taken before the insert below, while out.size() is still where the record
        // starts.
        SetU32(out, infoOffset + i * 8 + 4, uint32_t(out.size()));
        out.insert(out.end(), rec.begin(), rec.end());
    }
    SetU32(out, infoOffset + N * 8 + 4, uint32_t(out.size()));
    SetU32(out, 24, uint32_t(out.size()));
    return out;
}

}  // namespace

// On failure pack stays empty, as it is assigned only after Write has returned; inputs keeps the
// files read up to then.
bool BuildPack(const std::string& manifest, const std::string& baseDir, BuildResult& result, DataChecker checker) {
    result.pack.clear();
    result.inputs.clear();
    result.error.clear();
    try {
        Parser parser(baseDir, result.inputs, checker);
        Manifest m = parser.Parse(manifest);
        result.pack = Write(m);
        return true;
    } catch (const Fail& f) {
        result.error = f.what();
    } catch (const std::bad_alloc&) {
        result.error = "out of memory";
    }
    return false;
}

bool BuildPackFromFile(const std::string& manifestPath, BuildResult& result, DataChecker checker) {
    std::vector<uint8_t> text;
    if (!ReadWholeFile(manifestPath, text)) {
        result.error = "cannot read " + manifestPath;
        return false;
    }
    const size_t slash = manifestPath.rfind('/');
    const std::string base = slash == std::string::npos ? "." : manifestPath.substr(0, slash);
    const bool ok = BuildPack(std::string(text.begin(), text.end()), base, result, checker);
    // Has to follow BuildPack, which clears inputs. The manifest is added on failure too, first in
    // the list.
    result.inputs.insert(result.inputs.begin(), manifestPath);
    return ok;
}

// An empty file is a success with no bytes. The loop ends at the end of the file or on an error,
// and ferror tells which; after an error out holds what was read so far.
bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& out) {
    out.clear();
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    uint8_t buf[65536];
    size_t got;
    while ((got = std::fread(buf, 1, sizeof buf, f)) > 0) out.insert(out.end(), buf, buf + got);
    const bool ok = !std::ferror(f);
    std::fclose(f);
    return ok;
}

bool WriteWholeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // fclose writes out what is still buffered, so a full disk may show only here; it stands
    // before the && so that the file is closed even after a short write.
    ok = (std::fclose(f) == 0) && ok;
    return ok;
}

}  // namespace mkpack
