#pragma once
// LeituraAntecipada: runs a reader on a thread of its own, blocks of items
// ahead of the caller, so that unpacking and parsing a large file and what
// the caller does with the items already read overlap instead of waiting
// for each other. The items come out in the reader's order; an error of the
// reader is raised to the caller after every item read before it, and again
// on each later call. Closing it early stops the reader after the block it
// is reading.

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace zorv {

template <typename Item>
class LeituraAntecipada {
public:
    // le fills the next item and answers false at the end. It runs on the
    // reading thread only, and from the moment of construction.
    explicit LeituraAntecipada(std::function<bool(Item &)> le) : m_le(std::move(le))
    {
        m_leitura = std::thread([this] { produz(); });
    }
    ~LeituraAntecipada()
    {
        {
            const std::lock_guard<std::mutex> g(m_m);
            m_parar = true;
        }
        m_cv.notify_all();
        m_leitura.join();
    }
    LeituraAntecipada(const LeituraAntecipada &) = delete;
    LeituraAntecipada &operator=(const LeituraAntecipada &) = delete;

    // The next item (moved out); false at the end.
    bool Proxima(Item &item)
    {
        if (m_pos == m_atual.size()) {
            std::unique_lock<std::mutex> l(m_m);
            m_cv.wait(l, [&] { return !m_prontos.empty() || m_fim; });
            if (m_prontos.empty()) {
                if (m_erro)
                    std::rethrow_exception(m_erro);
                return false;
            }
            m_atual = std::move(m_prontos.front());
            m_prontos.pop_front();
            m_pos = 0;
            l.unlock();
            m_cv.notify_all();
        }
        item = std::move(m_atual[m_pos++]);
        return true;
    }

private:
    static constexpr std::size_t kItensPorBloco = 512;
    static constexpr std::size_t kBlocosAFrente = 16;

    void produz()
    {
        std::vector<Item> bloco;
        bloco.reserve(kItensPorBloco);
        std::exception_ptr erro;
        try {
            Item item{};
            while (m_le(item)) {
                bloco.push_back(std::move(item));
                item = Item{};
                if (bloco.size() == kItensPorBloco && !entrega(bloco))
                    return;
            }
        } catch (...) {
            erro = std::current_exception();
        }
        // The items read before a fault come out before it.
        if (!bloco.empty() && !entrega(bloco))
            return;
        {
            const std::lock_guard<std::mutex> g(m_m);
            m_erro = erro;
            m_fim = true;
        }
        m_cv.notify_all();
    }
    // False when the reading is being closed.
    bool entrega(std::vector<Item> &bloco)
    {
        std::unique_lock<std::mutex> l(m_m);
        m_cv.wait(l, [&] { return m_prontos.size() < kBlocosAFrente || m_parar; });
        if (m_parar)
            return false;
        m_prontos.push_back(std::move(bloco));
        l.unlock();
        m_cv.notify_all();
        bloco = std::vector<Item>();
        bloco.reserve(kItensPorBloco);
        return true;
    }

    std::function<bool(Item &)> m_le; // the reading thread's
    std::mutex m_m;
    std::condition_variable m_cv;
    std::deque<std::vector<Item>> m_prontos; // guarded by m_m, as the three below
    bool m_fim = false;
    bool m_parar = false;
    std::exception_ptr m_erro;
    std::vector<Item> m_atual; // the caller's block
    std::size_t m_pos = 0;
    std::thread m_leitura; // started in the constructor's body, once every member exists
};

} // namespace zorv
