#pragma once
// TParserPlanilhaZorvanta: the value of a template entry given by formula
// (ZORV_PLANILHAS_TLAN.BDFORMULA), in the language of the formula plans
// (TParserZorvanta, single-formula mode). Texts are read in upper case.
//
// Balances: with no company (the template screen, setEmpresa(0)) every
// balance function gives 0, so a formula can be written and tried before
// any company uses the template. With a company (the import) CONTA reads
// that company's kept balances as they stand at the end of the month of
// setData (the entry's date): the current balance on the account's nature.
// The kept balances of a company are read once and serve every later call.
//
// A formula may name only chart accounts (FORMULA belongs to the formula
// plans). A wrong text is refused with its 1-based position and the
// analyser's message; TextoErro gives the sentence the screens show.

#include "platform/accounting/TParserZorvanta.h"
#include "platform/rtl/Currency.h"
#include "platform/rtl/Excecao.h"

#include <QDate>
#include <QHash>
#include <QObject>
#include <QString>

#include <memory>

namespace zorv {

class Connection;

// A template formula that cannot be evaluated; message() is TextoErro's sentence.
class EFormulaPlanilha : public EZorvanta {
public:
    explicit EFormulaPlanilha(const TErroFormula &erro);
    const TErroFormula &erro() const { return m_erro; }
    int posicao() const { return m_erro.posicao; }

private:
    TErroFormula m_erro;
};

class TParserPlanilhaZorvanta : public QObject {
    Q_OBJECT
public:
    // owner: whose connection is used (ConexaoDoDono) unless one is given.
    explicit TParserPlanilhaZorvanta(QObject *owner = nullptr, Connection *conexao = nullptr);
    ~TParserPlanilhaZorvanta() override;

    void setEmpresa(int empresa);       // 0: no company (balances 0)
    int empresa() const { return m_empresa; }
    void setData(const QDate &data);    // the date whose kept balances are read
    QDate data() const { return m_data; }
    // The books read: 1 fiscal (books 0 and 1, the default), 2 corporate (0 and 2), else all.
    void setContabilizacao(int contabilizacao);

    // The formula's value for the template (whose chart names the accounts);
    // arredonda: rounded to cents, half away from zero (GetArredonda 2).
    // A blank formula is worth 0. Throws EFormulaPlanilha on a wrong formula
    // or an account missing from the chart.
    Currency execute(int planilha, const QString &formula, bool arredonda);

    // The language alone (no database): nothing, or the first mistake.
    static TErroFormula Valida(const QString &formula);
    // Valida plus the accounts: each CONTA code must exist in the template's chart.
    TErroFormula ValidaPlanilha(int planilha, const QString &formula);
    // "Fórmula inválida na posição <n>: <mensagem>".
    static QString TextoErro(const TErroFormula &erro);

private:
    int planoContasPlanilha(int planilha);
    TParserZorvanta &avaliador();

    Connection *m_conexao = nullptr;
    int m_empresa = 0;
    QDate m_data;
    int m_contabilizacao = 1;
    std::unique_ptr<TParserZorvanta> m_parser;   // balances of m_empresa loaded
    QHash<int, int> m_planos;                    // template -> chart
};

} // namespace zorv
