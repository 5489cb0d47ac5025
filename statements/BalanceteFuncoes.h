#pragma once
// TBalanceteFuncoes: the trial balance's report functions, headless. The
// screen registers the declarations of Funcoes() with its report base and
// its UserFunction hands every call to Responde(); the names it does not
// answer go on to the account-range base.
//
// The account and group functions read the balance clone (FCloneDAO of
// TBalanceteMontagem: BDCODEMP, BDCODTPCC, BDCODCTA, BDCTALON, BDGRPCTA and
// the five amounts, index "iPADRAO") and the current row of the main
// report data set ("Dados"), which says which branch and cost centre the
// template is printing. Before any clone exists they answer "0,00".
//
// The clone's BDCODEMP holds the row's branch (BDCODEMPFILIAL) only with
// "Detalhar por filial"; otherwise the row's company (BDCODEMP). The
// lookup takes the same column of the current row, so like is compared
// with like.

#include "statements/OpcoesBalancete.h"

#include "platform/report/ReportTypes.h"
#include "platform/rtl/Currency.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantList>

namespace zorv {

class ClientDataSet;
class Connection;
class TBalanceteMontagem;

// One report function as the screen registers it (addFunction).
struct DeclaracaoFuncaoBalancete {
    QString declaracao;
    QString categoria;
    QString descricao;
};

class TBalanceteFuncoes : public QObject {
    Q_OBJECT
public:
    explicit TBalanceteFuncoes(QObject *owner = nullptr);

    // --- what the functions read -------------------------------------------------
    void setOpcoes(const OpcoesBalancete &opcoes) { m_op = opcoes; }
    const OpcoesBalancete &opcoes() const { return m_op; }
    // The data assembly whose Dados() and FCloneDAO() the functions read
    // (not owned; null: the data sets of setDados).
    void setMontagem(TBalanceteMontagem *montagem) { m_montagem = montagem; }
    // Without a data assembly: the main report data set and the balance
    // clone (not owned; either may be null).
    void setDados(ClientDataSet *principal, ClientDataSet *clone)
    {
        m_principal = principal;
        m_clone = clone;
    }
    // Without a data assembly: the cost-centre detail ("Lançamentos CC").
    void setDetalheCC(ClientDataSet *detalhe) { m_detalheCC = detalhe; }
    // The connection getNiveisCC reads the cost centres on (null: no levels).
    void setConexao(Connection *conexao) { m_conexao = conexao; }
    // The print kind of the run (getNiveisCC joins with blanks for CSV).
    void setTipoImpressao(TPrintType tipo) { m_tipo = tipo; }

    // --- registration ------------------------------------------------------------
    // The 17 functions of the trial balance, in registration order.
    static QList<DeclaracaoFuncaoBalancete> FuncoesBalancete();
    // setFuncoesExtenso: the entries of the text-generator table
    // (WP_FUNCOES_REPORT_GERADOR_ZORV) with a declaration, under their
    // alternative category / description when those are not empty.
    static QList<DeclaracaoFuncaoBalancete> FuncoesExtenso();
    // The functions the layouts of RelatoriosBalancete.h call besides the
    // trial balance's own (LinhasCentroCusto, category "Zorvanta").
    static QList<DeclaracaoFuncaoBalancete> FuncoesModelo();
    // The three lists, as the screen registers them at creation.
    static QList<DeclaracaoFuncaoBalancete> Funcoes();
    // The user field declared after the functions (setDefaultField) and the
    // one declared at creation.
    static QString CampoExtenso() { return QStringLiteral("Extenso"); }
    static QString CampoGrupoEconomico() { return QStringLiteral("Grupo econômico"); }

    // --- answers -----------------------------------------------------------------
    // UserFunction: true when the name (any case) is one of the trial
    // balance's and `resposta` holds the answer; false for the names the
    // bases answer (NumeroLivroDiario among them).
    bool Responde(const QString &nome, const QVariantList &params, QVariant &resposta);

    // The cost centre and the levels above it, one per line (blank-joined
    // for CSV), top level first.
    QString getNiveisCC(int plano, const QString &contaCC);
    // SALATU_CTA, SALANT_CTA, SALMOV_CTA, SALDEB_CTA, SALCRE_CTA of one
    // account in the current row's branch and cost centre, "#,##0.00".
    QString getSaldosContas(const QString &funcao, int conta);
    // ValorAtivo, ValorPassivo (current balance of the first account of
    // group 0 / 1, classification order), ResultadoExercicio (first of group
    // 3 minus first of group 4), "#,##0.00".
    QString getValorGrupo(const QString &funcao);
    // The amount of a value text in words ("1.234,56": dots dropped);
    // the absolute value; "" for zero or a text that is not a number.
    static QString getValorExtenso(const QString &valor);
    // The same for a value of any kind (Currency, number or text).
    static QString getValorExtenso(const QVariant &valor);

    // frxUserDataSetGetValue: "Grupo econômico" (the chosen group, 0 none)
    // and "Extenso" (the box); false for other names.
    bool frxUserDataSetGetValue(const QString &nome, QVariant &valor) const;

    // "#,##0.00" in the Brazilian form.
    static QString formataValor(Currency valor);

private:
    ClientDataSet *principal() const;
    ClientDataSet *clone() const;
    // The current row's block in the clone's terms: (company, cost centre).
    bool blocoAtual(int &empresa, int &centroCusto) const;

    OpcoesBalancete m_op;
    TBalanceteMontagem *m_montagem = nullptr;
    ClientDataSet *m_principal = nullptr;
    ClientDataSet *m_clone = nullptr;
    ClientDataSet *m_detalheCC = nullptr;
    Connection *m_conexao = nullptr;
    TPrintType m_tipo = ptVideo;
};

} // namespace zorv
