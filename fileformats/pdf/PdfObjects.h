#pragma once
// The values of a PDF file as this writer builds them: scalars held in the
// object itself, everything else in a shared payload (copies share it, so a
// dictionary reached through two objects is one dictionary).

#include "storage/PixelPlane.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <map>
#include <memory>
#include <variant>
#include <vector>

namespace Orvik::Document::FileFormat::PDF {

class ObjectData {
public:
    virtual ~ObjectData();
};

// Keys compare as bytes over the common length, then the shorter first.
struct KeyLess {
    bool operator()(const QByteArray& a, const QByteArray& b) const;
};

class Object;
using DictionaryMap = std::map<QByteArray, Object, KeyLess>;

class Object {
public:
    enum Kind : std::int32_t {
        None = 0,
        Boolean = 1,
        Integer = 2,
        Real = 3,
        String = 4,
        TextString = 5,
        Name = 6,
        Array = 7,
        Dictionary = 8,
        Stream = 9,
        Reference = 10,
    };

    Object() = default;
    Object(bool value) : m_Kind(Boolean), m_Bool(value) {}
    Object(std::int32_t value) : m_Kind(Integer), m_Int(value) {}
    // A stream's length can pass 2 GiB in a file beyond 4 GiB.
    Object(std::int64_t value) : m_Kind(Integer), m_Int(value) {}
    Object(double value) : m_Kind(Real), m_Real(value) {}
    Object(Kind kind, std::shared_ptr<ObjectData> data) : m_Kind(kind), m_pData(std::move(data)) {}
    Object(const Object&) = default;
    Object& operator=(const Object&) = default;
    // Leaves the source without its payload.
    Object(Object&&) noexcept = default;
    Object& operator=(Object&&) noexcept = default;

    Kind kind() const { return m_Kind; }
    bool boolean() const { return m_Bool; }
    std::int64_t integer() const { return m_Int; }
    double real() const { return m_Real; }
    ObjectData* data() const { return m_pData.get(); }
    // The payload as its class; null when the kind differs.
    template <class T> T* as() const { return m_Kind == T::kKind ? static_cast<T*>(m_pData.get()) : nullptr; }

private:
    Kind m_Kind = None;
    bool m_Bool = false;
    std::int64_t m_Int = 0;
    double m_Real = 0.0;
    std::shared_ptr<ObjectData> m_pData;
};

class StringData : public ObjectData {
public:
    static constexpr Object::Kind kKind = Object::String;
    QByteArray bytes;
};

class WStringData : public ObjectData {
public:
    static constexpr Object::Kind kKind = Object::TextString;
    QString text;
};

class NameData : public ObjectData {
public:
    static constexpr Object::Kind kKind = Object::Name;
    QByteArray name;
};

class ArrayData : public ObjectData {
public:
    static constexpr Object::Kind kKind = Object::Array;
    std::vector<Object> items;
};

class DictionaryData : public ObjectData {
public:
    static constexpr Object::Kind kKind = Object::Dictionary;
    DictionaryMap map;
};

// A stream's content: nothing, bytes written as they are, or a plane whose
// samples are written compressed.
using StreamContent = std::variant<std::monostate, QByteArray, DataStorage::PixelPlane>;

class StreamData : public ObjectData {
public:
    static constexpr Object::Kind kKind = Object::Stream;
    DictionaryMap map;
    StreamContent content;
};

class ReferenceData : public ObjectData {
public:
    static constexpr Object::Kind kKind = Object::Reference;
    std::int32_t number = 0;
    // Filled in after the reference was made (a stream's length); owned by the writer.
    Object* target = nullptr;
};

Object makeArray(const std::vector<Object>& items);
Object makeDictionary(const DictionaryMap& map);
Object makeName(const char* name);
Object makeReference(std::int32_t number, Object* target);
Object makeString(const QByteArray& bytes);
Object makeTextString(const QString& text);
Object makeStream(const DictionaryMap& map, StreamContent content);

} // namespace Orvik::Document::FileFormat::PDF
