#pragma once
// What the ledger screens read and write in the database, kept out of them:
// the register of ledger books printed in definitive, the look-ups that
// enable or fill their options, and the side tables the printed ledger's
// report functions search (title accounts, single cost centres).
// Everything takes a connection (or a manager that has one) and plain
// values; nothing here knows a control.

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>

#include <optional>

namespace zorv {

class Connection;
class TDAOFactory;

// The ledger books printed in definitive, kept per company in
// ZORV_LIVROS_RAZAO (where each book stands) and ZORV_LIVROS_RAZAO_IMPRESSOES
// (the pages of each definitive print). A company's current book is its
// highest number (book 1, empty, before the first definitive print).
struct LivroRazao {
    int numero = 0;
    int ultimaPagina = 0;       // last page printed in definitive (0: none)
    int ultimaReferencia = 0;   // last month printed in definitive, yyyymm (0: none)
};

class LivrosRazao {
public:
    static constexpr int kTipoRazao = 1;   // the general ledger's book kind

    explicit LivrosRazao(Connection &c) : m_c(c) {}
    LivroRazao Atual(int empresa) const;
    LivroRazao Livro(int empresa, int numero) const;
    // A definitive print of the pages primeiraPagina..ultimaPagina of a book,
    // covering the months up to referencia: the print is recorded and the
    // book moved on in one transaction (all or nothing). The book never
    // moves back: a print of earlier pages or months leaves it where it is.
    void RegistraImpressao(int empresa, int numero, int referencia, int primeiraPagina, int ultimaPagina,
                           int contabilizacao);

private:
    Connection &m_c;
};

// The text models of the terms (repository kind 3): caption "repository -
// model" and the value the screen keeps ("key.repository"). Empty when the
// registers of models are not installed.
struct ModeloTermoRazao {
    QString nome;
    QString retorno;
};
QList<ModeloTermoRazao> modelosTermoRazao(Connection &c);

// The standard entry types (code order), the ones a ledger may group.
struct TipoLancamentoPadrao {
    int codigo = 0;
    QString descricao;
};
QList<TipoLancamentoPadrao> tiposLancamentoPadrao(Connection &c);

// The highest level (BDNIVEL) of a chart's accounts; 0 when it has none.
int nivelMaximoContas(Connection &c, int plano);

// The country of a participant; nothing when the participant or its
// country is unknown.
std::optional<int> paisParticipante(Connection &c, int participante);

// Whether some account of the chart between two long codes (inclusive)
// takes participants.
bool faixaTemContaComParticipante(Connection &c, int plano, const QString &classificacaoInicial,
                                  const QString &classificacaoFinal);

// The rural properties of a company, code order.
struct ImovelRural {
    int codigo = 0;
    QString nome;
};
QList<ImovelRural> imoveisRurais(Connection &c, int empresa);

// Loads into the manager every account of a chart (all columns of
// PLANOS_TPLA), for the title accounts printed above an account.
void carregaContasDoPlano(TDAOFactory &mgr, int plano);

// Loads into the manager the cost-centre splits of the companies' entries
// of the period that take the whole side (100 %, or no percentage):
// BDCODEMP, BDCHAVE, BDDEBCRE, BDCODTPCC. Companies: a list of integers
// ("1,4"); anything else in it is left out. False (nothing loaded) without
// a company.
bool carregaLancamentosCC100(TDAOFactory &mgr, const QString &empresas, const QDate &inicio, const QDate &fim);

// Loads into the manager the cost centres of a cost-centre plan:
// BDCODTPCC, BDCTALON.
void carregaCentrosCusto(TDAOFactory &mgr, int planoCentros);

} // namespace zorv
