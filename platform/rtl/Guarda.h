#pragma once
// Clean-up that runs when a scope ends, however it ends: the RAII form of
// "undo and rethrow". For a flag or a value put back, QScopedValueRollback
// is enough; these are for clean-up that calls something.
//
//     auto fim = aoSair([&] { ds.EnableControls(); });      // always
//     auto desfaz = aoFalhar([&] { m_state = dsInactive; }); // only when an exception leaves the scope
//
// When the scope is left by an exception, an error raised by the clean-up
// itself is dropped, so the first error is the one that reaches the caller;
// on a normal exit it propagates as if the clean-up had been written there.
// dismiss() cancels the clean-up.

#include <exception>
#include <utility>

namespace zorv {

template <typename F>
class [[nodiscard]] GuardaEscopo {
public:
    enum class Quando { Sempre, SoNaFalha };

    GuardaEscopo(F acao, Quando quando)
        : m_acao(std::move(acao)), m_excecoes(std::uncaught_exceptions()), m_quando(quando)
    {
    }
    GuardaEscopo(const GuardaEscopo &) = delete;
    GuardaEscopo &operator=(const GuardaEscopo &) = delete;

    ~GuardaEscopo() noexcept(false)
    {
        if (!m_ativo)
            return;
        if (std::uncaught_exceptions() > m_excecoes) {
            try {
                m_acao();
            } catch (...) {
            }
        } else if (m_quando == Quando::Sempre) {
            m_acao();
        }
    }

    void dismiss() noexcept { m_ativo = false; }

private:
    F m_acao;
    int m_excecoes;
    Quando m_quando;
    bool m_ativo = true;
};

template <typename F>
[[nodiscard]] GuardaEscopo<F> aoSair(F acao)
{
    return GuardaEscopo<F>(std::move(acao), GuardaEscopo<F>::Quando::Sempre);
}

template <typename F>
[[nodiscard]] GuardaEscopo<F> aoFalhar(F acao)
{
    return GuardaEscopo<F>(std::move(acao), GuardaEscopo<F>::Quando::SoNaFalha);
}

} // namespace zorv
