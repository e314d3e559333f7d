#pragma once

#include "platform/spreadsheet/reader/sheet_import.h"

#include <orcus/sax_ns_parser.hpp>
#include <orcus/sax_parser.hpp>
#include <orcus/xml_namespace.hpp>

#include <span>
#include <string>
#include <string_view>
#include <vector>

// One XML part of a workbook through liborcus' SAX parsers, its nesting bounded as it is read (the
// namespace-aware parser keeps a scope for every open element) and a part that ends inside open
// elements, or holds none, refused: the parsers themselves stop quietly at the end of their input.
namespace platform::sheet_import {

// The parsers read on past the end of a text that ends inside markup or a character reference
// (their end test is an equality the reading steps over), and abort on a character reference
// past U+10FFFF: a part is refused for either before it is parsed. So a part must end with '>'
// (spaces aside) outside any markup, each '&' must start a whole reference ("&name;" or a numeric
// one) and each numeric reference must name a character.
void checkXmlText(std::string_view xml);

// The parsers read a document type declaration only in a narrow form of their own and refuse
// others that office programs write and read (a prefixed root element's name, as in
// "<!DOCTYPE manifest:manifest PUBLIC ...>", a bare one, an internal subset): one in the part's
// prolog is blanked out where it stands, so nothing it names is fetched and no entity it declares
// is expanded. One that does not end is refused.
void blankDoctype(std::span<char> xml);

inline bool isIn(orcus::xmlns_id_t ns, std::string_view uri) { return ns != orcus::XMLNS_UNKNOWN_ID && uri == ns; }

// The elements open in a part.
class XmlNesting {
public:
    void open()
    {
        if (++open_ > kMaxXmlDepth)
            refuse(SheetReason::XmlTooDeep);
        seen_ = true;
    }
    void close() { --open_; }
    void checkWhole() const
    {
        if (!seen_ || open_ != 0)
            refuse(SheetReason::XmlCutShort);
    }

private:
    int open_ = 0;
    bool seen_ = false;
};

// The text the parsers read: the part checked, its document type declaration blanked out, and a
// blank after it, with a terminator past that which the parsers may look at (see xml_part.cpp).
std::string_view checkedText(std::vector<unsigned char>& content);

// With namespaces: Handler has start_element, end_element, characters and attribute as
// orcus::sax_ns_handler.
template <typename Handler>
void parseXmlPart(std::vector<unsigned char> content, Handler& handler)
{
    class Bounded : public orcus::sax_ns_handler {
    public:
        explicit Bounded(Handler& handler) : handler_(handler) {}
        void start_element(const orcus::sax_ns_parser_element& e)
        {
            nesting.open();
            handler_.start_element(e);
        }
        void end_element(const orcus::sax_ns_parser_element& e)
        {
            nesting.close();
            handler_.end_element(e);
        }
        void characters(std::string_view s, bool transient) { handler_.characters(s, transient); }
        void attribute(std::string_view, std::string_view) {}
        void attribute(const orcus::sax_ns_parser_attribute& a) { handler_.attribute(a); }
        XmlNesting nesting;

    private:
        Handler& handler_;
    };
    const std::string_view text = checkedText(content);
    Bounded bounded(handler);
    orcus::xmlns_repository namespaces;
    orcus::xmlns_context context = namespaces.create_context();
    orcus::sax_ns_parser<Bounded> parser(text.data(), text.size(), context, bounded);
    parser.parse();
    bounded.nesting.checkWhole();
}

// By local names, prefixes as written, for a format whose names are its own (.xlsx): the plain
// parser keeps no scope per element, so it reads a large sheet markedly faster. Each element must
// end as it began. Handler has start_element, end_element, characters and attribute as
// orcus::sax_handler.
template <typename Handler>
void parseXmlPartByNames(std::vector<unsigned char> content, Handler& handler)
{
    class Bounded : public orcus::sax_handler {
    public:
        explicit Bounded(Handler& handler) : handler_(handler) {}
        void start_element(const orcus::sax::parser_element& e)
        {
            nesting.open();
            names_.push_back({e.ns, e.name});
            handler_.start_element(e);
        }
        void end_element(const orcus::sax::parser_element& e)
        {
            if (names_.empty() || names_.back().first != e.ns || names_.back().second != e.name)
                refuse(SheetReason::XmlMisnested);
            names_.pop_back();
            nesting.close();
            handler_.end_element(e);
        }
        void characters(std::string_view s, bool transient) { handler_.characters(s, transient); }
        void attribute(const orcus::sax::parser_attribute& a) { handler_.attribute(a); }
        XmlNesting nesting;

    private:
        Handler& handler_;
        std::vector<std::pair<std::string_view, std::string_view>> names_;  // views into the part
    };
    const std::string_view text = checkedText(content);
    Bounded bounded(handler);
    orcus::sax_parser<Bounded> parser(text.data(), text.size(), bounded);
    parser.parse();
    bounded.nesting.checkWhole();
}

}  // namespace platform::sheet_import
