#include "sq_regex.h"
#include <cctype>
#include <cstring>

namespace sqlib {

namespace {

enum Op : int {
    kGreedy = 256,
    kOr,
    kCapture,
    kGroup,
    kAny,
    kClass,
    kCharClass,
    kNegClass,
    kRange,
    kEnd,
    kBegin,
    kWordBoundary,
    kBalanced,
};

const unsigned kUnbounded = 0xFFFF;
const int kMaxNesting = 1000;
const int kMaxMatchDepth = 5000;

struct PatternError {
    const char *text;
};

int ch(char c) { return (signed char)c; }

bool char_class(int cls, int c) {
    unsigned char u = (unsigned char)c;
    switch (cls) {
    case 'a': return isalpha(u);
    case 'A': return !isalpha(u);
    case 'w': return isalnum(u) || u == '_';
    case 'W': return !isalnum(u) && u != '_';
    case 's': return isspace(u);
    case 'S': return !isspace(u);
    case 'd': return isdigit(u);
    case 'D': return !isdigit(u);
    case 'x': return isxdigit(u);
    case 'X': return !isxdigit(u);
    case 'c': return iscntrl(u);
    case 'C': return !iscntrl(u);
    case 'p': return ispunct(u);
    case 'P': return !ispunct(u);
    case 'l': return islower(u);
    case 'u': return isupper(u);
    }
    return false;
}

bool printable(char c) { return isprint((unsigned char)c) && (signed char)c >= 0; }

} // namespace

// Grammar (one-pass, recursive descent):
//   list    := ['^'] sequence ['|' list]
//   sequence:= element { element }      while the next char is not | ) * + or end
//   element := ( '(' ['?:'] list ')' | '[' class ']' | '$' | '.' | char ) [quantifier]
class Regex::Parser {
public:
    Parser(Regex &re, const char *pattern) : re_(re), p_(pattern) {}

    void parse() {
        int root = add(kCapture);
        int body = list();
        re_.nodes_[(size_t)root].left = body;
        if (*p_ != '\0') fail("unexpected character");
    }

private:
    [[noreturn]] void fail(const char *text) { throw PatternError{text}; }

    int add(int type) {
        Node n;
        n.type = type;
        if (type == kCapture) n.right = re_.captures_++;
        re_.nodes_.push_back(n);
        return (int)re_.nodes_.size() - 1;
    }
    Node &node(int i) { return re_.nodes_[(size_t)i]; }

    void expect(char c) {
        if (*p_ != c) fail("expected paren");
        ++p_;
    }

    int list() {
        int ret = -1;
        if (*p_ == '^') {
            ++p_;
            ret = add(kBegin);
        }
        int e = sequence();
        if (ret != -1)
            node(ret).next = e;
        else
            ret = e;
        if (*p_ == '|') {
            ++p_;
            int alt = add(kOr);
            node(alt).left = ret;
            int right = list();
            node(alt).right = right;
            ret = alt;
        }
        return ret;
    }

    int sequence() {
        int first = element();
        int last = first;
        while (*p_ != '|' && *p_ != ')' && *p_ != '*' && *p_ != '+' && *p_ != '\0') {
            int e = element();
            node(last).next = e;
            last = e;
        }
        return first;
    }

    unsigned number() {
        long value = *p_++ - '0';
        long positions = 10;
        while (isdigit((unsigned char)*p_)) {
            value = value * 10 + (*p_++ - '0');
            if (positions == 1000000000) fail("overflow in numeric constant");
            positions *= 10;
        }
        return (unsigned)value;
    }

    int element() {
        int ret;
        switch (*p_) {
        case '(': {
            if (++depth_ > kMaxNesting) fail("expression too deeply nested");
            ++p_;
            int group;
            if (*p_ == '?') {
                ++p_;
                expect(':');
                group = add(kGroup);
            } else {
                group = add(kCapture);
            }
            int body = list();
            node(group).left = body;
            expect(')');
            --depth_;
            ret = group;
            break;
        }
        case '[':
            ++p_;
            ret = charSet();
            expect(']');
            break;
        case '$': ++p_; ret = add(kEnd); break;
        case '.': ++p_; ret = add(kAny); break;
        default: ret = charNode(false); break;
        }

        unsigned lo = 0, hi = 0;
        bool repeat = true;
        switch (*p_) {
        case '*': lo = 0; hi = kUnbounded; ++p_; break;
        case '+': lo = 1; hi = kUnbounded; ++p_; break;
        case '?': lo = 0; hi = 1; ++p_; break;
        case '{':
            ++p_;
            if (!isdigit((unsigned char)*p_)) fail("number expected");
            lo = number() & 0xFFFF;
            if (*p_ == '}') {
                hi = lo;
                ++p_;
            } else if (*p_ == ',') {
                ++p_;
                hi = kUnbounded;
                if (isdigit((unsigned char)*p_)) hi = number() & 0xFFFF;
                expect('}');
            } else {
                fail(", or } expected");
            }
            break;
        default: repeat = false; break;
        }
        if (repeat) {
            int g = add(kGreedy);
            node(g).left = ret;
            node(g).right = (int)((lo << 16) | hi);
            ret = g;
        }
        return ret;
    }

    // One character after a backslash inside a range: \n \t \r \f \v or itself.
    int rangeEnd() {
        if (*p_ == '\\') {
            ++p_;
            switch (*p_) {
            case 'v': ++p_; return '\v';
            case 'n': ++p_; return '\n';
            case 't': ++p_; return '\t';
            case 'r': ++p_; return '\r';
            case 'f': ++p_; return '\f';
            case '\0': fail("letter expected");
            default: return ch(*p_++);
            }
        }
        if (!printable(*p_)) fail("letter expected");
        return ch(*p_++);
    }

    int charNode(bool inSet) {
        if (*p_ == '\\') {
            ++p_;
            char c = *p_;
            switch (c) {
            case 'n': ++p_; return add('\n');
            case 't': ++p_; return add('\t');
            case 'r': ++p_; return add('\r');
            case 'f': ++p_; return add('\f');
            case 'v': ++p_; return add('\v');
            case 'a': case 'A': case 'w': case 'W': case 's': case 'S': case 'd': case 'D':
            case 'x': case 'X': case 'c': case 'C': case 'p': case 'P': case 'l': case 'u': {
                ++p_;
                int n = add(kCharClass);
                node(n).left = c;
                return n;
            }
            case 'm': {
                char open = *++p_;
                char close = open ? *++p_ : '\0';
                if (!open || !close) fail("balanced chars expected");
                ++p_;
                if (open == close) fail("open/close char can't be the same");
                int n = add(kBalanced);
                node(n).left = ch(open);
                node(n).right = ch(close);
                return n;
            }
            case 'b':
            case 'B':
                if (!inSet) {
                    int n = add(kWordBoundary);
                    node(n).left = c;
                    ++p_;
                    return n;
                }
                ++p_;
                return add(c);
            case '\0': fail("letter expected");
            default: ++p_; return add(ch(c));
            }
        }
        if (!printable(*p_)) fail("letter expected");
        return add(ch(*p_++));
    }

    // [...] or [^...]: the items hang from the set node's left as a chain.
    int charSet() {
        int set;
        if (*p_ == '^') {
            set = add(kNegClass);
            ++p_;
        } else {
            set = add(kClass);
        }
        if (*p_ == ']') fail("empty class");
        int chain = set;
        int pending = -1; // the last single item, which may start a range
        while (*p_ != ']') {
            if (*p_ == '-' && pending != -1) {
                ++p_;
                int r = add(kRange);
                int from = node(pending).type;
                if (from > ch(*p_)) fail("invalid range");
                if (from == kCharClass) fail("cannot use character classes in ranges");
                node(r).left = from;
                int to = rangeEnd();
                node(r).right = to;
                node(chain).next = r;
                chain = r;
                pending = -1;
            } else {
                if (pending != -1) {
                    node(chain).next = pending;
                    chain = pending;
                }
                pending = charNode(true);
            }
        }
        if (pending != -1) node(chain).next = pending;
        node(set).left = node(set).next;
        node(set).next = -1;
        return set;
    }

    Regex &re_;
    const char *p_;
    int depth_ = 0;
};

std::unique_ptr<Regex> Regex::compile(const char *pattern, const char **error) {
    std::unique_ptr<Regex> re(new Regex);
    try {
        Parser(*re, pattern).parse();
    } catch (const PatternError &e) {
        if (error) *error = e.text;
        return nullptr;
    }
    re->spans_.assign((size_t)re->captures_, Span{});
    return re;
}

bool Regex::classHas(const Node *item, int c) const {
    for (; item; item = at(item->next)) {
        switch (item->type) {
        case kRange:
            if (c >= item->left && c <= item->right) return true;
            break;
        case kCharClass:
            if (char_class(item->left, c)) return true;
            break;
        default:
            if (c == item->type) return true;
        }
    }
    return false;
}

// Returns where the match of `node` (and, for sequences, what is chained to
// it inside its group) ends, or nullptr. `next` is what follows the node
// outside of its own chain, which a quantifier looks at to know when to stop.
const char *Regex::matchNode(const Node *node, const char *s, const Node *next, int depth) {
    if (depth > kMaxMatchDepth) return nullptr;
    auto byte = [this](const char *p) { return p < eol_ ? ch(*p) : 0; };
    switch (node->type) {
    case kGreedy: {
        unsigned lo = ((unsigned)node->right >> 16) & 0xFFFF, hi = (unsigned)node->right & 0xFFFF;
        const Node *stopAt = node->next != -1 ? at(node->next) : next;
        auto satisfied = [lo, hi](unsigned n) {
            return (lo == hi && lo == n) || (n >= lo && hi == kUnbounded) || (n >= lo && n <= hi);
        };
        unsigned count = 0;
        const char *good = s;
        while (count == kUnbounded || count < hi) {
            s = matchNode(at(node->left), s, stopAt, depth + 1);
            if (!s) break;
            ++count;
            good = s;
            // stop as soon as what follows matches here, unless it can match nothing
            if (stopAt && (stopAt->type != kGreedy || (((unsigned)stopAt->right >> 16) & 0xFFFF) != 0)) {
                const Node *after = nullptr;
                if (stopAt->next != -1)
                    after = at(stopAt->next);
                else if (next && next->next != -1)
                    after = at(next->next);
                if (matchNode(stopAt, s, after, depth + 1) && satisfied(count)) break;
            }
            if (s >= eol_) break;
        }
        return satisfied(count) ? good : nullptr;
    }
    case kOr: {
        for (int side : {node->left, node->right}) {
            const char *p = s;
            for (const Node *n = at(side); (p = matchNode(n, p, nullptr, depth + 1));) {
                if (n->next == -1) return p;
                n = at(n->next);
            }
        }
        return nullptr;
    }
    case kCapture:
    case kGroup: {
        int cap = -1;
        if (node->type == kCapture && node->right == currentCapture_) {
            cap = currentCapture_++;
            spans_[(size_t)cap].begin = s;
        }
        int inner = currentCapture_;
        const Node *n = at(node->left);
        const char *cur = s;
        for (;;) {
            const Node *follow = n->next != -1 ? at(n->next) : next;
            cur = matchNode(n, cur, follow, depth + 1);
            if (!cur) {
                if (cap != -1) spans_[(size_t)cap] = Span{};
                return nullptr;
            }
            if (n->next == -1) break;
            n = at(n->next);
        }
        currentCapture_ = inner;
        if (cap != -1) spans_[(size_t)cap].len = cur - spans_[(size_t)cap].begin;
        return cur;
    }
    case kWordBoundary: {
        auto space = [](int c) { return isspace((unsigned char)c) != 0; };
        bool edge = (s == bol_ && !space(byte(s))) || (s == eol_ && s > bol_ && !space(ch(s[-1]))) ||
                    (!space(byte(s)) && space(byte(s + 1))) || (space(byte(s)) && !space(byte(s + 1)));
        bool wantEdge = node->left == 'b';
        return edge == wantEdge ? s : nullptr;
    }
    case kBegin: return s == bol_ ? s : nullptr;
    case kEnd: return s == eol_ ? s : nullptr;
    case kAny: return s == eol_ ? nullptr : s + 1;
    case kClass:
    case kNegClass:
        if (s == eol_) return nullptr;
        return classHas(at(node->left), ch(*s)) == (node->type == kClass) ? s + 1 : nullptr;
    case kCharClass:
        if (s == eol_) return nullptr;
        return char_class(node->left, ch(*s)) ? s + 1 : nullptr;
    case kBalanced: {
        if (byte(s) != node->left) return nullptr;
        int open = 1;
        while (++s < eol_) {
            if (ch(*s) == node->right) {
                if (--open == 0) return s + 1;
            } else if (ch(*s) == node->left) {
                ++open;
            }
        }
        return nullptr;
    }
    default:
        if (s == eol_ || ch(*s) != node->type) return nullptr;
        return s + 1;
    }
}

bool Regex::match(const char *text) {
    bol_ = text;
    eol_ = text + strlen(text);
    currentCapture_ = 0;
    return matchNode(&nodes_[0], text, nullptr, 0) == eol_;
}

bool Regex::search(const char *begin, const char *end, const char **outBegin, const char **outEnd) {
    if (begin >= end) return false;
    bol_ = begin;
    eol_ = end;
    const char *found = nullptr;
    const char *at = begin;
    do {
        currentCapture_ = 0;
        found = matchNode(&nodes_[0], at, nullptr, 0);
        ++at;
    } while (!found && at != end);
    if (!found) return false;
    *outBegin = at - 1;
    *outEnd = found;
    return true;
}

} // namespace sqlib
