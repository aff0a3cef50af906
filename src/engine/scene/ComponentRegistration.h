#pragma once

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldTraits.h"

namespace engine {

namespace registration {
// What a field's type decides of its entry: its kind, what it must be and its check.
template <typename F>
FieldInfo Entry(std::string name) {
    using Traits = FieldTraits<F>;
    FieldInfo info;
    info.name = std::move(name);
    info.kind = Traits::kind;
    info.detail = Traits::Detail();
    info.check = [](const ContentValue& j, FieldCheckContext& ctx) { return Traits::Check(j, ctx); };
    return info;
}

// One field's entry, reached in a component through `get` (and `getConst` for writing).
template <typename F, typename Get, typename GetConst>
FieldInfo MakeField(std::string name, Get get, GetConst getConst) {
    using Traits = FieldTraits<F>;
    FieldInfo info = Entry<F>(std::move(name));
    info.read = [get](Component& c, const ContentValue& j, const FieldReadContext& ctx) { Traits::Read(get(c), j, ctx); };
    info.write = [getConst](const Component& c, const FieldWriteContext& ctx) { return Traits::Write(getConst(c), ctx); };
    return info;
}
}  // namespace registration

// The fields a component keeps in one of its parts: a member object with scene fields of
// its own, which names them in the part's own source file, under the component's type. The
// part knows nothing of the component; the component's registration says where it sits:
//   void LevelResults::RegisterFields(engine::PartFields<LevelResults>& r) { SC_FIELD(Stars); }
//   SC_REGISTER_COMPONENT(game::GameManager, "GameManager") { SC_PART(game::LevelResults, results); }
template <typename P>
class PartFields {
public:
    using Type = P;
    using Reach = std::function<P&(Component&)>;
    using ReachConst = std::function<const P&(const Component&)>;

    PartFields(std::vector<FieldInfo>& fields, Reach reach, ReachConst reachConst)
        : fields_(fields), reach_(std::move(reach)), reachConst_(std::move(reachConst)) {}

    template <typename F>
    PartFields& Field(std::string name, F P::*member) {
        fields_.push_back(registration::MakeField<F>(
            std::move(name), [reach = reach_, member](Component& c) -> F& { return reach(c).*member; },
            [reach = reachConst_, member](const Component& c) -> const F& { return reach(c).*member; }));
        return *this;
    }

    // A field of one of the part's rows (a member struct), such as one supply's button.
    template <typename Row, typename F>
    PartFields& Field(std::string name, Row P::*row, F Row::*member) {
        fields_.push_back(registration::MakeField<F>(
            std::move(name), [reach = reach_, row, member](Component& c) -> F& { return (reach(c).*row).*member; },
            [reach = reachConst_, row, member](const Component& c) -> const F& { return (reach(c).*row).*member; }));
        return *this;
    }

private:
    std::vector<FieldInfo>& fields_;
    Reach reach_;
    ReachConst reachConst_;
};

// Builds one ComponentType entry; see SC_REGISTER_COMPONENT.
template <typename T>
class Registration {
public:
    using Type = T;

    explicit Registration(std::string name) {
        type_.name = std::move(name);
        type_.type = std::type_index(typeid(T));
        if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>) {
            type_.create = [] { return std::unique_ptr<Component>(std::make_unique<T>()); };
        }
    }

    // Fields of a base class are registered by naming the base's member.
    template <typename C, typename F>
    Registration& Field(std::string name, F C::*member) {
        static_assert(std::is_base_of_v<C, T>, "the field belongs to another class");
        type_.fields.push_back(registration::MakeField<F>(
            std::move(name), [member](Component& c) -> F& { return static_cast<T&>(c).*member; },
            [member](const Component& c) -> const F& { return static_cast<const T&>(c).*member; }));
        return *this;
    }

    // The fields of a part (see PartFields), in the order the part registers them; `reach`
    // takes the component, const or not, to its part.
    template <typename P, typename Reach>
    Registration& Part(void (*registerFields)(PartFields<P>&), Reach reach) {
        PartFields<P> part(
            type_.fields, [reach](Component& c) -> P& { return reach(static_cast<T&>(c)); },
            [reach](const Component& c) -> const P& { return reach(static_cast<const T&>(c)); });
        registerFields(part);
        return *this;
    }

    // A field stored through a setter, for values that must be kept in range (fill amounts).
    template <typename F, typename Get, typename Set>
    Registration& Property(std::string name, Get get, Set set) {
        using Traits = FieldTraits<F>;
        FieldInfo info = registration::Entry<F>(std::move(name));
        info.read = [set](Component& c, const ContentValue& j, const FieldReadContext& ctx) {
            F value{};
            Traits::Read(value, j, ctx);
            set(static_cast<T&>(c), value);
        };
        info.write = [get](const Component& c, const FieldWriteContext& ctx) {
            return Traits::Write(static_cast<F>(get(static_cast<const T&>(c))), ctx);
        };
        type_.fields.push_back(std::move(info));
        return *this;
    }

    template <typename C>
    Registration& Method(std::string name, void (C::*fn)()) {
        return Add(std::move(name), ArgKind::None, [fn](Component& c, const MethodArg&) { (static_cast<T&>(c).*fn)(); });
    }
    template <typename C>
    Registration& Method(std::string name, void (C::*fn)(int)) {
        return Add(std::move(name), ArgKind::Int, [fn](Component& c, const MethodArg& a) { (static_cast<T&>(c).*fn)(AsInt(a)); });
    }
    template <typename C>
    Registration& Method(std::string name, void (C::*fn)(float)) {
        return Add(std::move(name), ArgKind::Float,
                   [fn](Component& c, const MethodArg& a) { (static_cast<T&>(c).*fn)(AsFloat(a)); });
    }
    template <typename C>
    Registration& Method(std::string name, void (C::*fn)(bool)) {
        return Add(std::move(name), ArgKind::Bool,
                   [fn](Component& c, const MethodArg& a) { (static_cast<T&>(c).*fn)(AsBool(a)); });
    }
    template <typename C>
    Registration& Method(std::string name, void (C::*fn)(std::string)) {
        return Add(std::move(name), ArgKind::String,
                   [fn](Component& c, const MethodArg& a) { (static_cast<T&>(c).*fn)(AsString(a)); });
    }
    template <typename C>
    Registration& Method(std::string name, void (C::*fn)(const std::string&)) {
        return Add(std::move(name), ArgKind::String,
                   [fn](Component& c, const MethodArg& a) { (static_cast<T&>(c).*fn)(AsString(a)); });
    }

    // The fields and methods of a base class's block (SC_REGISTER_BASE), or of a registered
    // base component type, as if registered here.
    template <typename Base>
    Registration& Inherit() {
        static_assert(std::is_base_of_v<Base, T> && !std::is_same_v<Base, T>, "not a base class of the type");
        type_.bases.emplace_back(typeid(Base));
        return *this;
    }

    // What the field registered last measures in, for the component reference ("m", "s").
    Registration& Unit(std::string unit) {
        type_.fields.back().unit = std::move(unit);
        return *this;
    }

    void Commit() { ComponentRegistry::Instance().Add(std::move(type_)); }
    void CommitBase() { ComponentRegistry::Instance().AddBase(std::move(type_)); }

private:
    Registration& Add(std::string name, ArgKind arg, std::function<void(Component&, const MethodArg&)> call) {
        type_.methods.push_back({std::move(name), arg, std::move(call)});
        return *this;
    }
    static int AsInt(const MethodArg& a) { return std::holds_alternative<int>(a) ? std::get<int>(a) : 0; }
    static float AsFloat(const MethodArg& a) {
        if (std::holds_alternative<float>(a)) return std::get<float>(a);
        return std::holds_alternative<int>(a) ? static_cast<float>(std::get<int>(a)) : 0.0f;
    }
    static bool AsBool(const MethodArg& a) { return std::holds_alternative<bool>(a) && std::get<bool>(a); }
    static std::string AsString(const MethodArg& a) {
        return std::holds_alternative<std::string>(a) ? std::get<std::string>(a) : std::string();
    }

    ComponentType type_;
};

// The component type a registration block is filling, from its `r`.
template <typename R>
using RegisteredType = typename std::remove_reference_t<R>::Type;

}  // namespace engine

#define SC_REG_CONCAT_(a, b) a##b
#define SC_REG_CONCAT(a, b) SC_REG_CONCAT_(a, b)

// Registers a component type for scene files, in the type's own source file. Fields and
// bindable methods are registered under their C++ names:
//   SC_REGISTER_COMPONENT(game::totalcoins, "totalcoins") {
//       SC_FIELD(TotalCurrencytext);
//       SC_METHOD(AddCurrency);
//   }
// A name that must differ from the member's is spelled out with r.Field / r.Method.
#define SC_REGISTER_COMPONENT(Type, Name) SC_REGISTRATION_BLOCK_(Type, Name, Commit)

// The fields and methods of a base class that several component types share, registered
// once in the base's source file and taken by each type with SC_INHERIT:
//   SC_REGISTER_BASE(engine::Graphic, "Graphic") { SC_FIELD(color); SC_FIELD(catchesTaps); }
//   SC_REGISTER_COMPONENT(engine::Text, "Text") { SC_INHERIT(engine::Graphic); SC_FIELD(text); }
#define SC_REGISTER_BASE(Type, Name) SC_REGISTRATION_BLOCK_(Type, Name, CommitBase)

#define SC_REGISTRATION_BLOCK_(Type, Name, commit)                                       \
    static void SC_REG_CONCAT(sc_register_, __LINE__)(::engine::Registration<Type> & r); \
    [[maybe_unused]] static const bool SC_REG_CONCAT(sc_registered_, __LINE__) = [] {    \
        ::engine::Registration<Type> registration(Name);                                 \
        SC_REG_CONCAT(sc_register_, __LINE__)(registration);                             \
        registration.commit();                                                           \
        return true;                                                                     \
    }();                                                                                 \
    static void SC_REG_CONCAT(sc_register_, __LINE__)([[maybe_unused]] ::engine::Registration<Type> & r)

// Inside a registration block (or a part's, for SC_FIELD): a field or bindable method under
// its own name, and a base class's block taken whole. `SC_FIELD(speed).Unit("m/s")` says
// what a number measures.
#define SC_FIELD(member) r.Field(#member, &::engine::RegisteredType<decltype(r)>::member)
#define SC_METHOD(member) r.Method(#member, &::engine::RegisteredType<decltype(r)>::member)
#define SC_INHERIT(Base) r.Inherit<Base>()
// A part's fields (see PartFields), from its static RegisterFields; `accessor` is the
// component's method that returns the part: SC_PART(game::LevelResults, results).
// clang-format off
#define SC_PART(PartType, accessor) r.Part(&PartType::RegisterFields, [](auto& c) -> auto& { return c.accessor(); })
// clang-format on
