#pragma once
// Rules of the referential mapping screens that need no window: the reads of
// the chart account and the referential groups, the nearest synthetic
// ancestor, the texts of their questions and the taxation table of the
// preparation process. The screens gather, ask and show; these say what.

#include <QList>
#include <QString>
#include <QStringList>

class QObject;

namespace zorv {
class Connection;
}

namespace zorv::referencial {

// --- chart and groups ----------------------------------------------------------

// One account of a chart of accounts (PLANOS_TPLA) as the grid's save reads it.
struct TContaPlano {
    bool Encontrada = false;
    int Plano = 0;
    int Codigo = 0;
    QString Classificacao;
    QString Nome;
    int Tipo = 1;               // BDTIPCTA: 0 synthetic, 1 analytic, 2 the third kind
    bool Compensacao = false;   // BDCTACOMP = 'TRUE'
};
TContaPlano LerContaPlano(Connection &c, int plano, int conta);

// The account the chart's registration should be opened on: a synthetic
// account itself, another kind its nearest synthetic ancestor (the
// classification cut at its last "." again and again); 0 when none.
int ContaSinteticaMaisProxima(Connection &c, const TContaPlano &conta);

// A referential group offered in the group cell (TGRUPOCTA_ECF).
struct TGrupoECF {
    int Codigo = 0;          // BDCODGRUPOCTA
    QString Nome;            // BDNOME
    int CodigoExportado = 0; // BDCODGRUPOCTAEXP (05 and 09 take no referential account)
};
// Every group, ordered by code.
QList<TGrupoECF> LerGruposECF(Connection &c);
// Groups whose exported code takes no referential account.
bool GrupoSemContaReferencial(int codigoExportado);

// --- openers ---------------------------------------------------------------------

// The screens keep the owner they were created with under this property, so
// the owner chain survives the host moving a screen into its main window.
inline constexpr const char *PropriedadeDono = "zorvDono";
// The next owner of o: the kept one, else its parent.
QObject *DonoDe(const QObject *o);
// The class name without namespace ("TfrRelBalancete").
QString NomeClasse(const QObject *o);
// The first object of the owner chain from inicio (inicio included) of that class; null when none.
QObject *getOwnerInComponent(QObject *inicio, const QString &nomeClasse);
// The owner's component name (objectName), empty without owner.
QString NomeDono(const QObject *dono);

// --- display ---------------------------------------------------------------------

// "T" for a synthetic account, "C" for the third kind, nothing for an analytic one.
QString TextoTipoConta(int tipo);
// The name indented by one blank per "." of the classification.
QString NomeIndentado(const QString &nome, const QString &classificacao);
// "vazio" when the code is not above 0, else "code - classification".
QString ContaOuVazio(int codigo, const QString &classificacao);
// "Sim" / "Não".
QString SimNao(bool valor);

// --- the grid's questions and messages ------------------------------------------------

inline constexpr const char *MsgSemGrupo = "Não há grupo referencial ECD/ECF informado.";
inline constexpr const char *MsgGrupoSemContaRef =
    "Para as contas dos grupos \"05 ^Contas de ^Compensação\" ou \"09 ^Outras\" não é permitido indicar uma "
    "conta referencial.";
inline constexpr const char *MsgExcluirGrupo = "Deseja excluir esse grupo? A conta referencial será excluída também.";
inline constexpr const char *MsgConfirmaExclusao =
    "Deseja realmente excluir a preparação de todas as contas do plano atual para o Sped ECD/ECF?";
inline constexpr const char *MsgExclusaoOk = "Preparação excluída com sucesso!";
inline constexpr const char *MsgConfirmaValidacao = "Deseja realizar a validação do plano referencial?";
inline constexpr const char *MsgValidacaoOk = "Validação realizada com sucesso!";
inline constexpr const char *MsgValidarAoFechar =
    "Não foi realizada a validação da preparação do plano referencial. Deseja realizar agora?";
inline constexpr const char *BotaoCadastroContas = "Cadastro de contas";

// Group 5 chosen for an account not marked as compensation.
QString MsgGrupoCompensacaoSemMarca(const QString &usuario, const TContaPlano &conta);
// Another group chosen for an account marked as compensation.
QString MsgContaCompensacaoOutroGrupo(const QString &usuario, const TContaPlano &conta);
// A group 05/09 chosen on a row with a referential account.
QString MsgRemoverContaRefGrupo(int codigoConta);
// Another group chosen that the referential account does not belong to.
QString MsgContaRefForaDoGrupo(const QString &contaRef);

// --- the preparation process ---------------------------------------------------------

inline constexpr const char *MsgAnoInferior2014 =
    "A preparação de ano base inferior a 2014 deverá ser efetuada na preparação do Sped ECD";
inline constexpr const char *MsgConfirmacaoProcesso = "Deseja realizar a preparação das contas referenciais para ECF?";

// The company's registration as the process compares it.
struct TCadastroEmpresa {
    int Empresa = 0;
    QString NomeEmpresa;
    int Plano = 0;
    QString NomePlano;
    int PlanoReferencial = 0;   // 1-based position in the referential plan list
    QString ApelidoReferencial;
    int FormaTributacao = 0;
};

QString MsgDiferencaCadastro(const QString &usuario, const TCadastroEmpresa &cad, int planoEscolhido,
                             const QString &descricaoPlano, const QString &referencialEscolhido);

// The plans indicated for a taxation form (1 to 4); null for the others.
struct TTributacaoReferencial {
    QString Texto;            // "^Lucro Presumido"
    QStringList Aceitos;      // plan names accepted
    int ItemAoRecusar = 0;    // combo item selected on "Não"
    QString Exemplo;          // the example named in the question
};
const TTributacaoReferencial *TributacaoReferencial(int formaTributacao);
// Whether the plan name is accepted for the taxation (true when the form asks nothing).
bool PlanoAceitoNaTributacao(int formaTributacao, const QString &nomePlano);
QString MsgDiferencaTributacao(int formaTributacao, const QString &referencialEscolhido);

} // namespace zorv::referencial
