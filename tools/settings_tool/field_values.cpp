/*
 * Converts one field of a Settings record to text and back, guided by the kind, offset and size in
 * its SETTINGS_FIELDS entry. FindSettingsField yields the entry, which the format and parse
 * functions use to reach the field's bytes inside the record. A new value is parsed and checked
 * completely before the record is touched, so a refused text leaves it as it was. Text fields use
 * the same escapes in both directions.
 */
#include "field_values.h"

#include <ctype.h>
#include <errno.h>
#include <math.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

const SettingsFieldInfo *FindSettingsField(const char *name)
{
    // Names must match exactly, case included; the first match wins.
    for (size_t i = 0; i < SETTINGS_FIELD_COUNT; ++i)
        if (strcmp(SETTINGS_FIELDS[i].name, name) == 0)
            return &SETTINGS_FIELDS[i];
    return NULL;
}

// Bytes and texts are shown and read alike: characters up to the first NUL.
static int IsTextField(const SettingsFieldInfo &field)
{
    return field.kind == SETTINGS_BYTES || field.kind == SETTINGS_TEXT;
}

// ---- Showing a value --------------------------------------------------------

static const unsigned char *FieldBytes(const Settings &record, const SettingsFieldInfo &field)
{
    return (const unsigned char *)&record + field.offset;
}

static std::string FormatText(const unsigned char *bytes, size_t size)
{
    std::string text;
    // The size bound ends a text that fills its field without a NUL.
    for (size_t i = 0; i < size && bytes[i]; ++i)
    {
        unsigned char c = bytes[i];
        // The backslash is escaped too, as \x5C, so that a stored one cannot be mistaken for the
        // start of an escape when read back.
        if (c < 0x20 || c >= 0x7F || c == '\\')
        {
            char escaped[8];
            snprintf(escaped, sizeof escaped, "\\x%02X", c);
            text += escaped;
        }
        else
            text += (char)c;
    }
    return text;
}

std::string FormatSettingsField(const Settings &record, const SettingsFieldInfo &field)
{
    const unsigned char *bytes = FieldBytes(record, field);
    if (IsTextField(field))
        return FormatText(bytes, field.size);
    char number[48];
    if (field.kind == SETTINGS_INT32)
    {
        int32_t value;
        // Copying the bytes out avoids reading through a cast pointer, which would depend on the
        // field's alignment and type.
        memcpy(&value, bytes, sizeof value);
        snprintf(number, sizeof number, "%ld", (long)value);
    }
    else if (field.kind == SETTINGS_UINT32)
    {
        uint32_t value;
        memcpy(&value, bytes, sizeof value);
        snprintf(number, sizeof number, "%lu", (unsigned long)value);
    }
    else
    {
        float value;
        memcpy(&value, bytes, sizeof value);
        // Nine significant digits are enough to bring back the same 32-bit float: the float
        // nearest 0.1 shows as 0.100000001.
        snprintf(number, sizeof number, "%.9g", (double)value);
    }
    return number;
}

// ---- Reading a new value ----------------------------------------------------

static int ParseInteger(const char *text, long long low, long long high, long long *value,
                        std::string *error)
{
    // Decimal, or hexadecimal after 0x; a leading zero is not octal.
    const char *digits = text[0] == '-' || text[0] == '+' ? text + 1 : text;
    // Base 0 would let strtoll read 010 as octal 8; choosing the base here makes it 10, while
    // -0x10 still gives -16.
    int base = digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X') ? 16 : 10;
    char *end = NULL;
    // strtoll leaves errno alone on success, so an old ERANGE would make a good number look out of
    // range.
    errno = 0;
    long long parsed = strtoll(text, &end, base);
    // Refuses an empty text, trailing characters as in 5x, and leading white space, which strtoll
    // would skip by itself.
    if (end == text || *end != '\0' || isspace((unsigned char)text[0]))
    {
        *error = "not a whole number";
        return 0;
    }
    // ERANGE marks a number too big even for long long; others are held to the caller's bounds, so
    // 4294967296 is refused for an unsigned field.
    if (errno == ERANGE || parsed < low || parsed > high)
    {
        char range[96];
        snprintf(range, sizeof range, "out of range (%lld to %lld)", low, high);
        *error = range;
        return 0;
    }
    *value = parsed;
    return 1;
}

// Whether the text names zero itself ("0", "-0.0", "0e5"), not a tiny
// value that rounds to it.
static int IsZeroText(const char *text)
{
    // The scan stops at the exponent, whose digits cannot make a zero nonzero: 0e5 counts as zero,
    // but 1e-60 is caught at its 1.
    for (const char *c = text; *c && *c != 'e' && *c != 'E'; ++c)
        if (*c >= '1' && *c <= '9')
            return 0;
    return 1;
}

static int ParseFloat(const char *text, float *value, std::string *error)
{
    char *end = NULL;
    errno = 0;
    float parsed = strtof(text, &end);
    // strtof accepts the word nan, so that is turned away here along with incomplete or padded
    // numbers.
    if (end == text || *end != '\0' || isspace((unsigned char)text[0]) || isnan(parsed))
    {
        *error = "not a number";
        return 0;
    }
    // strtof flags a subnormal result as a range error too; only a value
    // that overflows, or one that underflows all the way to zero, is refused.
    bool underflow = errno == ERANGE && parsed == 0.0f && !IsZeroText(text);
    // Infinity comes from an overflow such as 1e39 or from the word inf. 1e-60 is refused because
    // it becomes 0, while 1e-40 is kept as a subnormal.
    if (isinf(parsed) || underflow)
    {
        *error = "out of range for a 32-bit float";
        return 0;
    }
    *value = parsed;
    return 1;
}

static int ParseNumber(const SettingsFieldInfo &field, const char *text, unsigned char *bytes,
                       std::string *error)
{
    if (field.kind == SETTINGS_FLOAT32)
    {
        float value;
        if (!ParseFloat(text, &value, error))
            return 0;
        memcpy(bytes, &value, sizeof value);
        return 1;
    }
    // Wide enough for both 32-bit ranges, so -1 for an unsigned field is seen as negative and
    // refused instead of wrapping to 4294967295.
    long long value;
    if (field.kind == SETTINGS_INT32 && ParseInteger(text, INT32_MIN, INT32_MAX, &value, error))
    {
        int32_t stored = (int32_t)value;
        memcpy(bytes, &stored, sizeof stored);
        return 1;
    }
    if (field.kind == SETTINGS_UINT32 && ParseInteger(text, 0, UINT32_MAX, &value, error))
    {
        uint32_t stored = (uint32_t)value;
        memcpy(bytes, &stored, sizeof stored);
        return 1;
    }
    // A failed integer parse also ends here, with its reason already in error, as the other kind's
    // test does not match.
    return 0;
}

// A text field's new value: the characters as they are, and \xNN (two hex
// digits, as FormatText writes them) for any byte; NUL cannot be written.
static int DecodeText(const char *text, std::string *bytes, std::string *error)
{
    for (const char *c = text; *c; ++c)
    {
        if (*c != '\\')
        {
            *bytes += *c;
            continue;
        }
        unsigned value = 0;
        // The tests run left to right and stop at the terminating NUL, so a cut-off \x4 is refused
        // without reading past the text. The isxdigit tests are needed because sscanf alone would
        // take a single digit or skip a space.
        if (c[1] != 'x' || !isxdigit((unsigned char)c[2]) || !isxdigit((unsigned char)c[3]) ||
            sscanf(c + 2, "%2x", &value) != 1 || value == 0)
        {
            *error =
                "not a text: a backslash starts \\xNN, two hex digits for a byte other than 00";
            return 0;
        }
        *bytes += (char)value;
        // The loop's own step adds one more, passing the four characters of the escape.
        c += 3;
    }
    return 1;
}

int ParseSettingsField(const SettingsFieldInfo &field, const char *text, Settings *record,
                       std::string *error)
{
    unsigned char *bytes = (unsigned char *)record + field.offset;
    if (!IsTextField(field))
        return ParseNumber(field, text, bytes, error);
    std::string decoded;
    if (!DecodeText(text, &decoded, error))
        return 0;
    // The length is counted after decoding, so \x41 is one character. Equality is refused to keep
    // room for a NUL: a field of 16 bytes takes at most 15.
    if (decoded.size() >= field.size)
    {
        char reason[64];
        snprintf(reason, sizeof reason, "too long (at most %zu characters)", field.size - 1);
        *error = reason;
        return 0;
    }
    // Clearing the whole field removes the tail of a longer old value and supplies the closing
    // NUL.
    memset(bytes, 0, field.size);
    memcpy(bytes, decoded.data(), decoded.size());
    return 1;
}
