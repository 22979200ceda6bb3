// The class interface of the NX stand-in (NXOpen::), over the function interface: the session
// and its parts, tagged objects fetched by tag, builders, and the exception every failing method
// throws. Objects handed out belong to the session (never deleted by callers); a builder is
// ended with Destroy.
#pragma once

#include "platform/nx/nx_tokens.h"

#include <exception>
#include <string>

namespace NXOpen {

class NXException : public std::exception {
public:
    // The exception of a failed status, its message our text for it.
    static NXException Create(int error_code);
    int ErrorCode() const { return code_; }
    std::string Message() const { return message_; }
    const char* what() const noexcept override { return message_.c_str(); }

private:
    NXException(int code, std::string message) : code_(code), message_(std::move(message)) {}
    int code_;
    std::string message_;
};

class TaggedObject {
public:
    virtual ~TaggedObject() = default;
    tag_t Tag() const { return tag_; }

protected:
    explicit TaggedObject(tag_t tag) : tag_(tag) {}

private:
    tag_t tag_;
};

class NXObject : public TaggedObject {
public:
    explicit NXObject(tag_t tag) : TaggedObject(tag) {}
    std::string Name() const; // "" when unnamed
    void SetName(const std::string& name);
};

class Point : public NXObject {
public:
    using NXObject::NXObject;
};
class Line : public NXObject {
public:
    using NXObject::NXObject;
};
class NXMatrix : public NXObject {
public:
    using NXObject::NXObject;
};
class CoordinateSystem : public NXObject {
public:
    using NXObject::NXObject;
};
class Part : public NXObject {
public:
    using NXObject::NXObject;
};

class PartCollection {
public:
    Part* Work();    // null without a work part
    Part* Display(); // null without a display part
};

class Session {
public:
    // The one session; the NX session must be running (else NXException).
    static Session* GetSession();
    PartCollection* Parts() { return &parts_; }

private:
    PartCollection parts_;
};

class NXObjectManager {
public:
    // The object of the tag, of the class its type gives; null for NULL_TAG or an unknown tag.
    static TaggedObject* Get(tag_t tag);
};

// A builder makes its object on Commit; Destroy ends it (and deletes it).
class Builder {
public:
    NXObject* Commit();
    void Destroy();

protected:
    Builder() = default;
    virtual ~Builder() = default;
    // The builder's work: 0 and the object's tag, or a status.
    virtual int CommitWork(tag_t* object) = 0;
};

} // namespace NXOpen
