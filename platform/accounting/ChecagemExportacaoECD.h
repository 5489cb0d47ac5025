#pragma once
// The checks an ECD export goes through before its file is written, free of
// widgets: the export screen (or the unattended task through it) fills one
// EntradaChecagemECD from its controls and asks these functions; the screen
// keeps the order of the chain, the dialogs and the focus.
//
// Three kinds of answer:
//  - a stop (ParadaChecagemECD): the message, the tab to bring to the front
//    and the control to focus; the export does not go on;
//  - findings (AchadoChecagemECD): warnings or errors for the inconsistency
//    list, which never stop the export;
//  - conditions of the questions, answered as booleans.
// Every value reaches SQL bound; the company lists are parsed into codes.

#include "platform/legal/OpcoesExportacaoECD.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace zorv {

class Connection;

// Forms of bookkeeping (cbEscrituracao item indexes) the checks name.
enum : int {
    kFormaECD_G = 0,
    kFormaECD_R = 1,
    kFormaECD_SCP = 4,
    kFormaECD_RazaoSubcontas = 5,
    kFormaECD_InventarioConstrucao = 6,
};

struct ParadaChecagemECD {
    QString mensagem;   // with the message markers
    QString aba;        // caption of the tab to show; empty: stay
    QString controle;   // objectName of the control to focus; empty: none
    // The text the unattended run raises (markers taken out).
    QString textoExcecao() const;
    friend bool operator==(const ParadaChecagemECD &, const ParadaChecagemECD &) = default;
};

struct AchadoChecagemECD {
    QString texto;
    bool erro = false;  // false: a warning
    friend bool operator==(const AchadoChecagemECD &, const AchadoChecagemECD &) = default;
};

// What the checks read besides the options the writer gets.
struct EntradaChecagemECD {
    OpcoesExportacaoECD op;
    // The checked branches "1,2,3" (empty: the company alone).
    QString empresas;
    // edCNPJSCP as typed and edCodEmpSCP.
    QString cnpjSCP;
    int empresaSCP = 0;
    // The document kind of edCNPJAuditor (0 CPF, 1 CNPJ, 2 other).
    int tipoDocumentoAuditor = 1;
    // Enabled states the questions look at.
    bool exportarCCHabilitado = false;
    bool estruturaJ150Habilitada = false;
    // The company closes its year annually (FEncerramentoAnual).
    bool encerramentoAnual = false;
    // The end of the delivered file read for I157; null without I157 rows.
    QDate fimArquivoI157;
    // Whether I157 accounts were handed to the writer.
    bool temContasI157 = false;

    // The companies as a list of codes: the branches, or the company alone.
    QList<int> codigosEmpresas() const;
};

// The company row the checks read.
struct EmpresaChecagemECD {
    bool existe = false;
    QString nome;
    QString cnpj;
    QString registro;          // BDDESCCARTEMP
    QString orgao;             // BDORGAOEMP
    int plano = 0;             // BDCODPLAPADRAO
    int planoReferencial = 0;  // BDCODPLAPADRAOREF
    int formaTributacao = 0;   // BDFORMATRIBUTACAO
    QDate inicioAtividades;    // BDDATAINIATIVEMP
};

class ChecagemExportacaoECD {
public:
    static EmpresaChecagemECD LeEmpresa(Connection &c, int empresa);

    // Whether a closing entry (kind 10) of the companies lies in the period;
    // with a book (1 fiscal, 2 corporate) only the closings of that book and
    // of both books count.
    static bool TemEncerramento(Connection &c, const QList<int> &empresas, const QDate &dataIni, const QDate &dataFim,
                                int livro = 0);
    // Whether a closing entry of the companies is dated on that day.
    static bool TemEncerramentoNoDia(Connection &c, const QList<int> &empresas, const QDate &dia);

    // The stopping checks on the screen's values, in their order; the first
    // that holds. The stop of different years also disables the confirm
    // button (controle empty, aba empty).
    static std::optional<ParadaChecagemECD> VerificaParadas(Connection &c, const EntradaChecagemECD &e);

    // Whether the DRE formula plan is marked for the ECD from layout 8.
    static bool PlanoFormulaLeiaute8(Connection &c, int planoFormula);

    // The findings, each step alone, and all of them in the chain's order.
    static QList<AchadoChecagemECD> AchadosEmpresaContador(Connection &c, const EntradaChecagemECD &e);
    static QList<AchadoChecagemECD> AchadosAuditor(const EntradaChecagemECD &e);
    static QList<AchadoChecagemECD> AchadosInstituicao(Connection &c, const EntradaChecagemECD &e);
    static QList<AchadoChecagemECD> AchadosSocioResponsavel(Connection &c, const EntradaChecagemECD &e);
    static QList<AchadoChecagemECD> AchadosDataPlano(const EntradaChecagemECD &e);
    static QList<AchadoChecagemECD> AchadosEncerramento(Connection &c, const EntradaChecagemECD &e);
    static QList<AchadoChecagemECD> AchadosSemTransacao(Connection &c, const EntradaChecagemECD &e);
    static QList<AchadoChecagemECD> AchadosSCP(Connection &c, const EntradaChecagemECD &e);
    static QList<AchadoChecagemECD> AchadosI157(const EntradaChecagemECD &e);
    static QList<AchadoChecagemECD> AchadosFormaTributacao(Connection &c, const EntradaChecagemECD &e);
    static QList<AchadoChecagemECD> AchadosInicioAtividades(Connection &c, const EntradaChecagemECD &e);
    static QList<AchadoChecagemECD> Achados(Connection &c, const EntradaChecagemECD &e);

    // The accounts not yet prepared for the export (0: all prepared).
    static int ContasNaoPreparadas(Connection &c, const EntradaChecagemECD &e);
    // The stop for n unprepared accounts: the dialog's text, or (unattended,
    // from 2014 on) the text the run raises.
    static QString MensagemContasNaoPreparadas(int n, bool automatico);

    // Conditions of the questions.
    static bool PerguntaCentroCusto(const EntradaChecagemECD &e);
    static bool PerguntaI157(const EntradaChecagemECD &e);
    static bool PerguntaContaAjuste(Connection &c, const EntradaChecagemECD &e);
    static bool PerguntaConsolidadora(const EntradaChecagemECD &e);
    static QString TextoPerguntaContaAjuste(const QString &nomeUsuario);

    // The economic group's own percentages; a stop when they are missing.
    static std::optional<ParadaChecagemECD> VerificaGrupoEconomico(Connection &c, const EntradaChecagemECD &e);

    // The compensation-account findings (shown after the export).
    static QList<AchadoChecagemECD> AchadosContasCompensacao(Connection &c, const EntradaChecagemECD &e);

    // Messages the screen shows itself.
    static QString MensagemSemEncerramentoAnual();
};

// What an export leaves once its file was written: the two I157 values of
// its saved sequence, its history row and the diary book of a definitive
// ECD. Written by Grava in one transaction (joining the caller's, so that
// the screen's saved values go with them); nothing is written for an export
// that failed.
struct RegistroExportacaoECD {
    int empresa = 0;
    QString tela;               // the screen's component name
    int sequencia = 0;          // of TEXPORTACAO_ITEMSTELA_CONFIG
    QString planoI157;          // "edPlanoI157"
    QString arquivoI157;        // "edArquivo"
    bool detalhadoCC = false;
    QString descricao;
    // The diary book: recorded when definitive and a number was given.
    bool ecdDefinitiva = false;
    int livro = 0;
    QDate dataIni;
    QDate dataFim;
};

class TRegistroExportacaoECD {
public:
    // "<form> - De: dd/mm/yyyy a dd/mm/yyyy - Apuração: <calculation>"
    // [+ " - Detalhado por CC"].
    static QString Descricao(const QString &forma, const QDate &dataIni, const QDate &dataFim, const QString &apuracao,
                             bool detalhadoCC);
    // The history row of one saved export.
    static void GetItemExportacao(Connection &c, int empresa, int sequencia, bool detalhadoCC, const QString &tela,
                                  const QString &descricao);
    // Everything above in one transaction; answers whether a book was recorded.
    static bool Grava(Connection &c, const RegistroExportacaoECD &r);
};

} // namespace zorv
