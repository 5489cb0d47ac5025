#pragma once
// TRateio: an apportionment of one entry (or one template entry) over cost
// centres, as the viewers hand it back to a typing screen: the rows of one
// or both sides. Owners keep their own copy (Assign).

#include "platform/accounting/TLancamentoMGR.h"

#include <vector>

namespace zorv {

// Which sides an apportionment viewer shows.
enum TTypeRateio { trDebito = 0, trCredito = 1, trAmbos = 2 };

// Whose rows: an entry of a company, an entry template's line, or an entry
// in the trash of deleted entries.
enum TTypeCodeMasterRateio { tcEmpresa = 0, tcPlanilha = 1, tcLixeira = 2 };

class TRateio {
public:
    TRateio() = default;
    explicit TRateio(std::vector<RateioCentroCusto> linhas) : m_linhas(std::move(linhas)) {}

    void Assign(const TRateio &outro) { m_linhas = outro.m_linhas; }
    void Clear() { m_linhas.clear(); }

    const std::vector<RateioCentroCusto> &Linhas() const { return m_linhas; }
    void Adiciona(const RateioCentroCusto &linha) { m_linhas.push_back(linha); }
    bool Vazio() const { return m_linhas.empty(); }

private:
    std::vector<RateioCentroCusto> m_linhas;
};

} // namespace zorv
