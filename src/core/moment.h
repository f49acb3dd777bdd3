// Moments the subsystems take part in: a Moment is a list of handlers called in the order they
// subscribed; a Question has exactly one answerer. Each subscription names its subsystem, so the
// wiring can be listed and checked. A moment nobody subscribed to does nothing, by design; a
// question asked with no answerer is a wiring fault and throws, rather than passing silently.
#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace mca {

template <class... Args>
class Moment {
public:
    using Handler = std::function<void(Args...)>;

    explicit Moment(std::string name = {}) : m_name(std::move(name)) {}

    void subscribe(std::string subsystem, Handler handler) {
        m_handlers.push_back({std::move(subsystem), std::move(handler)});
    }
    // Calls every handler in subscription order. A handler may subscribe others; they are called
    // from the next time on.
    void operator()(Args... args) const {
        const std::size_t count = m_handlers.size();
        for (std::size_t i = 0; i < count; ++i) m_handlers[i].handler(args...);
    }

    const std::string& name() const { return m_name; }
    bool empty() const { return m_handlers.empty(); }
    std::vector<std::string> subscribers() const {
        std::vector<std::string> names;
        for (const auto& h : m_handlers) names.push_back(h.subsystem);
        return names;
    }

private:
    struct Entry {
        std::string subsystem;
        Handler handler;
    };
    std::string m_name;
    std::vector<Entry> m_handlers;
};

// Thrown when a question is asked that no subsystem answers, or answered twice.
class WiringError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

template <class Signature>
class Question;

template <class R, class... Args>
class Question<R(Args...)> {
public:
    using Answer = std::function<R(Args...)>;

    explicit Question(std::string name = {}) : m_name(std::move(name)) {}

    // One subsystem answers; a second answerer is a wiring fault.
    void answer(std::string subsystem, Answer answer) {
        if (m_answer) throw WiringError(m_name + " is answered by " + m_subsystem + " already, not by " + subsystem);
        m_subsystem = std::move(subsystem);
        m_answer = std::move(answer);
    }
    R operator()(Args... args) const {
        if (!m_answer) throw WiringError("nothing answers " + m_name);
        return m_answer(args...);
    }

    const std::string& name() const { return m_name; }
    bool answered() const { return static_cast<bool>(m_answer); }
    const std::string& answerer() const { return m_subsystem; }

private:
    std::string m_name;
    std::string m_subsystem;
    Answer m_answer;
};

}  // namespace mca
