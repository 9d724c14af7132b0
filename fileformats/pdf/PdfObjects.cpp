/*
 * Wraps values into Object instances whose payload sits behind a shared pointer, one builder for
 * each payload kind, and defines the key order of dictionaries. Copying an array or map into a
 * payload copies its Object handles, so nested payloads stay shared and later changes through one
 * handle show in the others.
 */
#include "fileformats/pdf/PdfObjects.h"

#include <cstring>

namespace Orvik::Document::FileFormat::PDF {

ObjectData::~ObjectData() = default;

bool KeyLess::operator()(const QByteArray& a, const QByteArray& b) const
{
    const int common = std::min(a.size(), b.size());
    // For keys such as "Width" and "Widths" the common bytes are equal and the shorter comes
    // first.
    if (const int c = std::memcmp(a.constData(), b.constData(), std::size_t(common)); c != 0)
        return c < 0;
    return a.size() < b.size();
}

Object makeArray(const std::vector<Object>& items)
{
    auto data = std::make_shared<ArrayData>();
    data->items = items;
    return Object(Object::Array, std::move(data));
}

Object makeDictionary(const DictionaryMap& map)
{
    auto data = std::make_shared<DictionaryData>();
    data->map = map;
    return Object(Object::Dictionary, std::move(data));
}

Object makeName(const char* name)
{
    auto data = std::make_shared<NameData>();
    data->name = QByteArray(name);
    return Object(Object::Name, std::move(data));
}

Object makeReference(std::int32_t number, Object* target)
{
    auto data = std::make_shared<ReferenceData>();
    data->number = number;
    // Only the address is kept, so the target must stay in place for as long as it is used.
    data->target = target;
    return Object(Object::Reference, std::move(data));
}

Object makeString(const QByteArray& bytes)
{
    auto data = std::make_shared<StringData>();
    data->bytes = bytes;
    return Object(Object::String, std::move(data));
}

Object makeTextString(const QString& text)
{
    auto data = std::make_shared<WStringData>();
    data->text = text;
    return Object(Object::TextString, std::move(data));
}

Object makeStream(const DictionaryMap& map, StreamContent content)
{
    auto data = std::make_shared<StreamData>();
    data->map = map;
    data->content = std::move(content);
    return Object(Object::Stream, std::move(data));
}

} // namespace Orvik::Document::FileFormat::PDF
