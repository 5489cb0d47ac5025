#pragma once
// What the ledger screens read in the database, kept out of them: the
// look-ups that enable or fill their options, the data of the books' terms,
// and the side tables the printed ledger's report functions search (title
// accounts, single cost centres). The register of the books printed in
// definitive is platform/accounting/TControleLivroMGR.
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

// What the opening and closing terms of a ledger book print about the
// company and its signers. The partner and the accountant are named when
// their registers (EMPRESAS_TSOC_REF, TCONTADOR_PADRAO) are installed;
// otherwise their lines are left for the signature alone.
struct DadosTermoRazao {
    QString nome, cnpj;
    QString orgao, registro;          // registry office (JUNTA, OAB, CARTÓRIO) and number
    QString endereco, cidade, uf;
    QDate inicioAtividades;
    QString socio, socioDocumento;    // partner who signs, and the CPF/CNPJ
    QString contador, contadorCRC;    // accountant who signs, and the CRC
};
DadosTermoRazao dadosTermoRazao(Connection &c, int empresa, int socio, int contador);

// The paragraph of a term. abertura: the opening term (else the closing
// one). paginas: "folhas" or "páginas"; primeira..ultima the book's numbers
// of the first and last page of the print; the company's address unless
// semEndereco; the start of activities (or of the company, constituicao)
// when the register holds it; the closing of the fiscal year in the closing
// term.
struct OpcoesTermoRazao {
    bool abertura = true;
    bool folhas = false;
    int primeira = 1, ultima = 1;
    int livro = 1;
    QDate inicio, fim, encerramentoExercicio;
    bool semEndereco = false;
    bool constituicao = true;         // "Data da constituição" (else "Data de início das atividades")
};
QString textoTermoRazao(const DadosTermoRazao &d, const OpcoesTermoRazao &o);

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
