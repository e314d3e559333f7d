/*
 * Checks the helpers that tell UTF-8 from Windows-1251 bytes and convert between them. isValidUtf8
 * judges raw bytes, textFormOf inspects a file's bytes, and decodeTextFile turns those bytes into
 * UTF-8 according to the form that was found.
 */
#include "platform/text_codec.h"

#include <gtest/gtest.h>

using namespace platform;

TEST(TextCodec, Utf8Validation)
{
    EXPECT_TRUE(isValidUtf8("plain"));
    EXPECT_TRUE(isValidUtf8("\xD0\x9F\xD1\x80\xD0\xB8"));  // "При"
    EXPECT_FALSE(isValidUtf8("\xCF\xF0\xE8"));             // "При" in 1251
    EXPECT_FALSE(isValidUtf8("\xD0"));                     // cut short
    EXPECT_FALSE(isValidUtf8("\xC0\x80"));                 // overlong
    EXPECT_FALSE(isValidUtf8("\xED\xA0\x80"));             // a surrogate
}

TEST(TextCodec, Windows1251RoundTrip)
{
    EXPECT_EQ(cp1251ToUtf8("\xCF\xF0\xE8"), "\xD0\x9F\xD1\x80\xD0\xB8");
    EXPECT_EQ(utf8ToCp1251("\xD0\x9F\xD1\x80\xD0\xB8"), "\xCF\xF0\xE8");
    EXPECT_EQ(utf8ToCp1251("a\xE2\x82\xAC" "b"), "a\x88" "b");  // the euro sign has a 1251 form
    // A character with no 1251 form becomes a single question mark.
    EXPECT_EQ(utf8ToCp1251("\xE4\xB8\xAD"), "?");            // a character 1251 cannot hold
}

TEST(TextCodec, TextFileDecoding)
{
    // The form is detected first and then handed to the decoder, as a caller reading a file would
    // do.
    const auto decode = [](std::string_view bytes) { return decodeTextFile(bytes, textFormOf(bytes)); };
    // The UTF-8 byte-order mark is dropped from the decoded text.
    EXPECT_EQ(decode("\xEF\xBB\xBFkey=1"), "key=1");
    // A lone 0xCF is not valid UTF-8, so the whole file is read as 1251 and that byte comes back
    // as two UTF-8 bytes.
    EXPECT_EQ(decode("k=\xCF"), "k=\xD0\x9F");
}

TEST(TextCodec, ABytePastALongAsciiRunIsSeenWhereverTheRunEnds)
{
    const auto decode = [](std::string_view bytes) { return decodeTextFile(bytes, textFormOf(bytes)); };
    // The lengths sit on and just past 8, 128 and 256, so the non-ASCII byte lands at each of
    // those offsets.
    for (const size_t length : {0, 7, 8, 127, 128, 129, 255, 256, 383}) {
        SCOPED_TRACE(length);
        const std::string ascii(length, 'a');
        EXPECT_TRUE(isValidUtf8(ascii + "\xD0\x9F" + ascii));
        EXPECT_FALSE(isValidUtf8(ascii + "\xCF" + ascii));
        EXPECT_EQ(decode(ascii + "\xCF" + ascii), ascii + "\xD0\x9F" + ascii);  // read as 1251
        EXPECT_FALSE(textFormOf(ascii + "\xD0\x9F").needsDecoding);
    }
}
