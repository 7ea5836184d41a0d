// The regular expressions of the string library's regexp class: a small
// backtracking-free matcher over a tree of nodes. Syntax: literals and
// backslash escapes, . [] [^] ranges, \w \W \s \S \d \D \x \X \c \C \p \P \a \A \l \u
// classes, \b \B word boundaries, \mXY balanced text between X and Y,
// ^ $, ( ) captures, (?: ) groups, | and the quantifiers * + ? {n} {n,} {n,m}.
// Quantifiers are greedy but stop as soon as what follows them can match.
#ifndef HOLVIN_SQ_REGEX_H
#define HOLVIN_SQ_REGEX_H

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace sqlib {

class Regex {
public:
    struct Span {
        const char *begin = nullptr;
        std::ptrdiff_t len = 0;
    };

    // nullptr and *error set when the pattern is not valid.
    static std::unique_ptr<Regex> compile(const char *pattern, const char **error);

    // Whether the whole of text (up to its first NUL) matches.
    bool match(const char *text);
    // The first match in [begin, end): true and its bounds.
    bool search(const char *begin, const char *end, const char **outBegin, const char **outEnd);
    // Captures: 0 is the whole expression, then each ( ) in order.
    int captureCount() const { return captures_; }
    Span capture(int i) const { return spans_[(size_t)i]; }

private:
    struct Node {
        int type;       // a character (as a signed char) or one of the Op values
        int left = -1;  // first child, class list, class letter or balanced open char
        int right = -1; // alternative, capture index, repeat bounds or balanced close char
        int next = -1;  // the node that follows in sequence
    };
    class Parser;

    const char *matchNode(const Node *node, const char *s, const Node *next, int depth);
    bool classHas(const Node *item, int c) const;
    const Node *at(int i) const { return i < 0 ? nullptr : &nodes_[(size_t)i]; }

    std::vector<Node> nodes_;
    int captures_ = 0;
    std::vector<Span> spans_;
    int currentCapture_ = 0;
    const char *bol_ = nullptr;
    const char *eol_ = nullptr;
};

} // namespace sqlib

#endif
