#pragma once

#include "document/DocumentValues.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>

namespace kalvora {

// The attributes of a document element as one table that the reader and the writer both go
// through, so that each attribute is named once: its name, the field it holds, how its text encodes
// the field, and whether documents may lack it. A table is a tuple of entries in document order,
// known while compiling: each name's bytes, which the reader compares a word at a time, are worked
// out once, so reading through a table costs what reading the fields one by one costs.

// How an attribute's text encodes its field (the encodings of TDocumentReader).
enum class TAttributeKind {
    akText,          // S
    akInteger,       // I, within 32 bits
    akOrdinal,       // I, an enumeration's ordinal below its member count
    akNumber,        // N
    akFlag,          // F, written "-1"/"0"
    akFlag1,         // F, written "1"/"0"
    akBool,          // F, written "True"/"False"
    akAreaFormula,   // S, a formula of an area, refused when the evaluator would cut it short
    akLengthFormula, // S, a formula of a length, likewise
};

// Whether a reader needs the attribute. An optional attribute that the document lacks leaves its
// field as it is (a new object's own value); the attributes marked apWithOptional after it came
// into the documents together with it and are read only when it is there.
enum class TAttributePresence { apRequired, apOptional, apWithOptional };

// A formula attribute's text, refused (naming the attribute) when the evaluator would cut it short.
using TAttributeName = TDocumentReader::TAttributeName;

// With `found` the attribute's text is known already, as with the reader's value readers.
std::string ReadFormulaAttribute(const TDocumentReader& r, pugi::xml_node e, const TAttributeName& name, bool isArea,
                                 const char* found = nullptr);

template <TAttributeKind Kind, typename F>
F ReadAttributeValue(const TDocumentReader& r, pugi::xml_node e, const TAttributeName& name, int count,
                     const char* found = nullptr)
{
    using K = TAttributeKind;
    if constexpr (Kind == K::akText) {
        return r.S(e, name, found);
    } else if constexpr (Kind == K::akInteger) {
        const std::int64_t value = r.I(e, name, found);
        if (value < INT32_MIN || value > INT32_MAX)
            r.Fail(e, std::string("の属性「") + name.text + "」の値が大きすぎます");
        return static_cast<F>(value);
    } else if constexpr (Kind == K::akOrdinal) {
        return static_cast<F>(r.Ordinal(e, name, count, found));
    } else if constexpr (Kind == K::akNumber) {
        return r.N(e, name, found);
    } else if constexpr (Kind == K::akFlag || Kind == K::akFlag1 || Kind == K::akBool) {
        return r.F(e, name, found);
    } else {
        return ReadFormulaAttribute(r, e, name, Kind == K::akAreaFormula, found);
    }
}

template <TAttributeKind Kind, typename F> void WriteAttributeValue(pugi::xml_node e, const char* name, const F& value)
{
    using K = TAttributeKind;
    if constexpr (Kind == K::akText || Kind == K::akAreaFormula || Kind == K::akLengthFormula)
        PutS(e, name, value);
    else if constexpr (Kind == K::akInteger || Kind == K::akOrdinal)
        PutI(e, name, static_cast<std::int64_t>(value));
    else if constexpr (Kind == K::akNumber)
        PutN(e, name, value);
    else if constexpr (Kind == K::akFlag)
        PutF(e, name, value);
    else if constexpr (Kind == K::akFlag1)
        PutF1(e, name, value);
    else
        PutB(e, name, value);
}

// What every entry may say besides its name and field.
struct TAttributeOptions {
    TAttributePresence Presence = TAttributePresence::apRequired;
    // An integer or ordinal that the writer leaves out while the field holds this value (documents
    // of versions that did not know the field have none, and reading one keeps that value).
    bool IsOmittable = false;
    std::int64_t OmittedAt = 0;
};

// An attribute held in a data member.
template <TAttributeKind Kind, typename T, typename F> struct TFieldAttribute : TAttributeOptions {
    static constexpr TAttributeKind ValueKind = Kind;
    using Value = F;
    const char* Name;
    TAttributeName Key; // the name as the reader compares it
    F T::*Field;
    int Count; // ordinals: the enumeration's member count

    constexpr TFieldAttribute(const char* name, F T::*field, int count = 0)
        : Name(name), Key(TDocumentReader::Named(name)), Field(field), Count(count)
    {
    }
    const F& Get(const T& object) const { return object.*Field; }
    void Set(T& object, F value) const { object.*Field = std::move(value); }
};

// An attribute behind a property's getter and setter.
template <TAttributeKind Kind, typename T, typename F> struct TPropertyAttribute : TAttributeOptions {
    static constexpr TAttributeKind ValueKind = Kind;
    using Value = F;
    const char* Name;
    TAttributeName Key;
    F (T::*Getter)() const;
    void (T::*Setter)(F);
    int Count;

    constexpr TPropertyAttribute(const char* name, F (T::*getter)() const, void (T::*setter)(F), int count = 0)
        : Name(name), Key(TDocumentReader::Named(name)), Getter(getter), Setter(setter), Count(count)
    {
    }
    F Get(const T& object) const { return (object.*Getter)(); }
    void Set(T& object, F value) const { (object.*Setter)(value); }
};

// An attribute whose reading or writing is more than its field: an older encoding to read, or a
// value written in place of the field's.
template <typename T> struct TCustomAttribute : TAttributeOptions {
    const char* Name;
    TAttributeName Key;
    // `found`: the attribute's text when the reader has it already, else null (look it up by `name`).
    void (*Read)(const TDocumentReader& r, pugi::xml_node e, const TAttributeName& name, const char* found,
                 T& object);
    void (*Write)(pugi::xml_node e, const char* name, const T& object);

    constexpr TCustomAttribute(const char* name, decltype(Read) read, decltype(Write) write)
        : Name(name), Key(TDocumentReader::Named(name)), Read(read), Write(write)
    {
    }
};

// The entries of the tables, by kind.
namespace attr {

template <typename T, typename F> constexpr auto Text(const char* name, F T::*field)
{
    return TFieldAttribute<TAttributeKind::akText, T, F>(name, field);
}
template <typename T, typename F> constexpr auto Integer(const char* name, F T::*field)
{
    return TFieldAttribute<TAttributeKind::akInteger, T, F>(name, field);
}
template <typename T, typename F> constexpr auto Ordinal(const char* name, F T::*field, int count)
{
    return TFieldAttribute<TAttributeKind::akOrdinal, T, F>(name, field, count);
}
template <typename T, typename F> constexpr auto Ordinal(const char* name, F (T::*getter)() const, void (T::*setter)(F), int count)
{
    return TPropertyAttribute<TAttributeKind::akOrdinal, T, F>(name, getter, setter, count);
}
template <typename T, typename F> constexpr auto Number(const char* name, F T::*field)
{
    return TFieldAttribute<TAttributeKind::akNumber, T, F>(name, field);
}
template <typename T, typename F> constexpr auto Number(const char* name, F (T::*getter)() const, void (T::*setter)(F))
{
    return TPropertyAttribute<TAttributeKind::akNumber, T, F>(name, getter, setter);
}
template <typename T, typename F> constexpr auto Flag(const char* name, F T::*field)
{
    return TFieldAttribute<TAttributeKind::akFlag, T, F>(name, field);
}
template <typename T, typename F> constexpr auto Flag1(const char* name, F T::*field)
{
    return TFieldAttribute<TAttributeKind::akFlag1, T, F>(name, field);
}
template <typename T, typename F> constexpr auto Bool(const char* name, F T::*field)
{
    return TFieldAttribute<TAttributeKind::akBool, T, F>(name, field);
}
template <typename T, typename F> constexpr auto AreaFormula(const char* name, F T::*field)
{
    return TFieldAttribute<TAttributeKind::akAreaFormula, T, F>(name, field);
}
template <typename T, typename F> constexpr auto LengthFormula(const char* name, F T::*field)
{
    return TFieldAttribute<TAttributeKind::akLengthFormula, T, F>(name, field);
}
template <typename T>
constexpr auto Custom(const char* name, decltype(TCustomAttribute<T>::Read) read, decltype(TCustomAttribute<T>::Write) write)
{
    return TCustomAttribute<T>(name, read, write);
}

template <typename A> constexpr A Optional(A a)
{
    a.Presence = TAttributePresence::apOptional;
    return a;
}
template <typename A> constexpr A WithOptional(A a)
{
    a.Presence = TAttributePresence::apWithOptional;
    return a;
}
template <typename A> constexpr A OmittedAt(A a, typename A::Value value)
{
    a.IsOmittable = true;
    a.OmittedAt = static_cast<std::int64_t>(value);
    return a;
}

} // namespace attr

using TAttributeCursor = TDocumentReader::TAttributeCursor;

// A name that an element holds besides its tables (a part's title and kind), for HaveDistinctNames.
struct TOtherAttribute {
    const char* Name;
};

namespace attribute_table {

// Every attribute is taken from the element's cursor when it stands next, as it does in every
// document this program writes, and looked up by name otherwise (a document of another version, or
// one edited by hand): either way the same attribute, as the tables read through one cursor name
// each attribute once (HaveDistinctNames).
template <typename A, typename T>
void ReadOne(const TDocumentReader& r, pugi::xml_node e, const A& a, T& object, bool& isOptionalRead,
             TAttributeCursor& cursor)
{
    using P = TAttributePresence;
    if (a.Presence == P::apWithOptional && !isOptionalRead)
        return;
    const char* found = r.Take(cursor, a.Key);
    if (a.Presence == P::apOptional) {
        isOptionalRead = found || r.Has(e, a.Key);
        if (!isOptionalRead)
            return;
    }
    if constexpr (requires { a.Read; })
        a.Read(r, e, a.Key, found, object);
    else
        a.Set(object, ReadAttributeValue<A::ValueKind, typename A::Value>(r, e, a.Key, a.Count, found));
}

constexpr bool SameName(const char* a, const char* b)
{
    return std::string_view(a) == std::string_view(b);
}

template <typename A, typename T> void WriteOne(pugi::xml_node e, const A& a, const T& object)
{
    if constexpr (requires { a.Write; }) {
        a.Write(e, a.Name, object);
    } else {
        const auto& value = a.Get(object);
        if constexpr (std::is_integral_v<typename A::Value> || std::is_enum_v<typename A::Value>)
            if (a.IsOmittable && static_cast<std::int64_t>(value) == a.OmittedAt)
                return;
        WriteAttributeValue<A::ValueKind>(e, a.Name, value);
    }
}

} // namespace attribute_table

// Whether the tables (and other names, TOtherAttribute) read through one cursor name every attribute
// once, none of them empty: checked while compiling where tables share a cursor.
template <typename... Tables> consteval bool HaveDistinctNames(const Tables&... tables)
{
    constexpr std::size_t count = (std::tuple_size_v<Tables> + ... + 0);
    std::array<const char*, count> names{};
    std::size_t n = 0;
    (std::apply([&](const auto&... a) { ((names[n++] = a.Name), ...); }, tables), ...);
    for (std::size_t i = 0; i < count; ++i) {
        if (*names[i] == '\0')
            return false;
        for (std::size_t j = i + 1; j < count; ++j)
            if (attribute_table::SameName(names[i], names[j]))
                return false;
    }
    return true;
}

// Reads the attributes of `table` from `e` into `object`, in table order; `cursor` is e's, after the
// attributes read before this table (see TDocumentReader::Take).
template <typename Table, typename T>
void ReadAttributes(const TDocumentReader& r, pugi::xml_node e, const Table& table, T& object, TAttributeCursor& cursor)
{
    bool isOptionalRead = true;
    std::apply([&](const auto&... a) { (attribute_table::ReadOne(r, e, a, object, isOptionalRead, cursor), ...); },
               table);
}

// Reads the attributes of `table`, the only ones read from `e`, into `object`, in table order.
template <typename Table, typename T>
void ReadAttributes(const TDocumentReader& r, pugi::xml_node e, const Table& table, T& object)
{
    TAttributeCursor cursor(e);
    ReadAttributes(r, e, table, object, cursor);
}

// Appends the attributes of `table` with the values of `object` to `e`, in table order.
template <typename Table, typename T> void WriteAttributes(pugi::xml_node e, const Table& table, const T& object)
{
    std::apply([&](const auto&... a) { (attribute_table::WriteOne(e, a, object), ...); }, table);
}

} // namespace kalvora
